// SPDX-License-Identifier: MIT
// A log file that group or others may write: another user could cut it short
// under our view, so it is made owner-only before it is mapped, and the log
// stays off where that cannot be done.
#if !defined(_WIN32)  // on Windows the TEMP directory's access list decides

#include <errno.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#endif

#include <string>

#include "LogTestSupport.h"
#include "log/PosLogFile.h"

namespace {

using namespace logtest;

mode_t ModeOf(const fs::path& file) {
  struct stat info = {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(PosLogMode, FileOthersMayWriteIsMadeOwnerOnlyAndUsed) {
  struct Case {
    mode_t before;
    mode_t after;
  };
  const Case cases[] = {
      {0666, 0600}, {0620, 0600},
      {0602, 0600}, {0644, 0644},  // others may read it, as they could before
      {0600, 0600},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.File("x.Log");
    WriteAll(file, LogImage(10, 'o'));
    ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
    {
      CPosLogFile log(kViewSize, "x.Log");
      ASSERT_TRUE(log.IsOpen()) << std::oct << c.before;
      EXPECT_EQ(ModeOf(file), c.after) << std::oct << c.before;
      log.Write("s", 1, "m");
    }
    EXPECT_EQ(AfterTimestamp(TextAt(ReadAll(file), 10)), "[s][   1] m\r\n") << std::oct << c.before;
  }
}

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__) || defined(__i386__))
// Makes every later fchmod of this process fail with EPERM, as on a file
// system that refuses mode changes; no privilege is needed for this.
bool RefuseModeChanges() {
#if defined(__x86_64__)
  const unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  const unsigned arch = AUDIT_ARCH_AARCH64;
#else
  const unsigned arch = AUDIT_ARCH_I386;
#endif
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                               filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The child's exit codes.
enum { kLogOff = 0, kLogOn = 1, kNoFilter = 2 };

TEST(PosLogMode, FileThatCannotBeMadeOwnerOnlyLeavesTheLogOff) {
  TempDir dir;
  const fs::path file = dir.File("x.Log");
  const std::string before = LogImage(10, 'o');
  WriteAll(file, before);
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {  // the child reports by its exit code alone
    if (!RefuseModeChanges()) ::_exit(kNoFilter);
    CPosLogFile log(kViewSize, "x.Log");
    log.Write("s", 1, "m");
    ::_exit(log.IsOpen() ? kLogOn : kLogOff);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoFilter) GTEST_SKIP() << "no seccomp filter allowed here";
  EXPECT_EQ(WEXITSTATUS(status), kLogOff);
  EXPECT_EQ(ModeOf(file), 0666u);
  EXPECT_EQ(ReadAll(file), before);
}
#endif

}  // namespace

#endif  // !defined(_WIN32)
