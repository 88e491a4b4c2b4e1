// SPDX-License-Identifier: MIT
// A process-local mutual-exclusion lock and its scope guard.
#ifndef BRIVANE_PLATFORM_MUTEX_H
#define BRIVANE_PLATFORM_MUTEX_H

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <mutex>
#endif

namespace brivane {
namespace platform {

#if defined(_WIN32)
// A critical section; initialising one cannot fail on Vista and later.
class Mutex {
 public:
  Mutex() { ::InitializeCriticalSection(&m_section); }
  ~Mutex() { ::DeleteCriticalSection(&m_section); }
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() { ::EnterCriticalSection(&m_section); }
  void Unlock() { ::LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};
#else
class Mutex {
 public:
  void Lock() { m_mutex.lock(); }
  void Unlock() { m_mutex.unlock(); }

 private:
  std::mutex m_mutex;
};
#endif

class MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
  ~MutexLock() { m_mutex.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& m_mutex;
};

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_MUTEX_H
