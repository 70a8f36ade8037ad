/*
 * Forks, lets the child run the work under limits it sets on itself, and judges the result in the
 * parent. The verdict draws on three things: the complaint the child wrote to a pipe, its wait
 * status, and the peak memory that wait4 reports. The parent reads the pipe to its end before it
 * waits, so a complaint larger than the pipe's buffer can't leave both sides waiting for each
 * other.
 */
#include "BoundedChild.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A field of /proc/self/status in KiB ("VmRSS", "VmSize").
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ':';
    // The key must start the line; stol then skips the blanks before the number and stops at the
    // unit after it. A field that is absent gives 0.
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

} // namespace

ChildOutcome RunBounded(const std::function<std::string()>& work, int seconds, long memoryMiB) {
    ChildOutcome outcome;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        outcome.description = "no pipe";
        return outcome;
    }
    // Text still in stdio's buffers would be copied by fork and could be printed a second time by
    // the child.
    std::fflush(nullptr);
    const long startKiB = statusKiB("VmRSS");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(unsigned(seconds));
        if (!kSanitized) {
            // The limit covers the whole address space, so what is already mapped is added: 200000
            // KiB in use and 64 MiB allowed give (200000 + 65536) * 1024 = 271908864 bytes.
            const rlim_t limit = rlim_t(statusKiB("VmSize") + memoryMiB * 1024) * 1024;
            const rlimit address{limit, limit};
            setrlimit(RLIMIT_AS, &address);
        }
        std::string complaint;
        try {
            complaint = work();
        } catch (const std::bad_alloc&) {
            complaint = "ran out of memory";
        }
        if (write(pipeEnds[1], complaint.data(), complaint.size()) < 0) {
        }
        // _exit skips the exit handlers and static destructors inherited from the test program,
        // which must run only in the parent.
        _exit(complaint.empty() ? 0 : 1);
    }
    // While the parent held a write end itself, the read loop below would never see the end.
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.extraKiB = usage.ru_maxrss - startKiB;
    std::ostringstream text;
    if (WIFSIGNALED(status))
        text << (WTERMSIG(status) == SIGALRM ? "still running after the time limit"
                                             : strsignal(WTERMSIG(status)));
    else if (WEXITSTATUS(status) != 0)
        text << said;
    else if (outcome.extraKiB > memoryMiB * 1024)
        text << "used " << outcome.extraKiB / 1024 << " MiB";
    // Decided before the timing is added, since after that the text is never empty.
    outcome.passed = text.str().empty();
    text << " (" << outcome.seconds << " s, " << outcome.extraKiB / 1024 << " MiB more)";
    outcome.description = text.str();
    return outcome;
}
