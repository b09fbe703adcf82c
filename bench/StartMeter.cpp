// Starts one program and writes to REPORT how long it ran, exec to exit, and the most memory
// it held. A program started straight from a benchmark would report the benchmark's own
// peak where its own is smaller: Linux carries the high-water mark of the memory a process
// was spawned from over its exec into its ru_maxrss, and a benchmark holds far more than a
// minimal program needs. Started from this small program instead, what is carried over is
// this one's megabyte or two.
// Usage: mzr-start-meter REPORT TIMEOUT_MS PROGRAM [ARGUMENTS...]
// The program gets this one's environment and open files. REPORT gets one line:
// "<milliseconds> <peak kilobytes> exited <status>", "... signal <number>" or "... timeout".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: mzr-start-meter REPORT TIMEOUT_MS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int timeoutMs = std::atoi(argv[2]);
    const double started = nowMs();
    pid_t pid = 0;
    if (const int failed = posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ); failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[3], std::strerror(failed));
        return 3;
    }
    // A process descriptor becomes readable at the exit, so the wait can time out.
    bool finished = true;
    if (const int pidfd = int(syscall(SYS_pidfd_open, pid, 0)); pidfd >= 0) {
        pollfd exited{pidfd, POLLIN, 0};
        int polled = 0;
        while ((polled = poll(&exited, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        finished = polled > 0;
        close(pidfd);
    }
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double milliseconds = nowMs() - started;

    FILE* report = std::fopen(argv[1], "w");
    if (!report)
        return 4;
    std::fprintf(report, "%.3f %ld ", milliseconds, usage.ru_maxrss);
    if (!finished)
        std::fprintf(report, "timeout\n");
    else if (WIFEXITED(status))
        std::fprintf(report, "exited %d\n", WEXITSTATUS(status));
    else
        std::fprintf(report, "signal %d\n", WTERMSIG(status));
    return std::fclose(report) == 0 ? 0 : 4;
}
