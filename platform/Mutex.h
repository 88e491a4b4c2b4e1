// A process-local mutual-exclusion lock and its scope guard.
#ifndef BRIVANE_PLATFORM_MUTEX_H
#define BRIVANE_PLATFORM_MUTEX_H

#include <mutex>

namespace brivane {
namespace platform {

class Mutex {
 public:
  void Lock() { m_mutex.lock(); }
  void Unlock() { m_mutex.unlock(); }

 private:
  std::mutex m_mutex;
};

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
