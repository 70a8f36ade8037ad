/*
 * Runs a piece of work in a process of its own, within a time and a memory limit, and tells the
 * test how it went. RunBounded starts the current test again in a child, with the number of the
 * call in the environment; the child passes over the other calls and does the matching one in
 * runInChild, which never returns. The figures and the complaint come back through a pipe, and the
 * exit status settles the rest. Only the count ties the two processes together, so a test must
 * make its calls in the same order in both.
 */
#include "BoundedChild.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// Which call of RunBounded in the test the child is started for: it runs the same test from its
// start and does the work of that call alone.
constexpr char kCallVariable[] = "HUELOOM_BOUNDED_CALL";

// A field of /proc/self/status in KiB ("VmRSS", "VmSize", "VmHWM").
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a longer field name with the same beginning from matching.
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// The child's side: the work within the limits, its peak memory beyond what it had before, and
// its complaint, told through ChildOut.
[[noreturn]] void runInChild(const std::function<std::string()>& work, int seconds,
                             long memoryMiB) {
    alarm(unsigned(seconds));
    // AddressSanitizer reserves far more address space than the work uses, so such a limit would
    // break it; the parent's check of the peak still holds.
    if (!kSanitized) {
        // With VmSize at 200000 KiB and 64 MiB allowed: (200000 + 65536) * 1024 = 271908864 bytes.
        const rlim_t limit = rlim_t(statusKiB("VmSize") + memoryMiB * 1024) * 1024;
        const rlimit address{limit, limit};
        setrlimit(RLIMIT_AS, &address);
    }
    // The peak so far (the test's own steps before this call) does not count.
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        // Writing 5 sets VmHWM back to the present resident size.
        std::fputs("5", refs);
        std::fclose(refs);
    }
    const long startKiB = statusKiB("VmRSS");
    const auto started = std::chrono::steady_clock::now();
    std::string complaint;
    try {
        complaint = work();
    } catch (const std::bad_alloc&) {
        complaint = "ran out of memory";
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string told = std::to_string(statusKiB("VmHWM") - startKiB) + ' ' +
                             std::to_string(took) + '\n' + complaint;
    if (write(ChildOut, told.data(), told.size()) < 0) {
    }
    // Leaves at once, so that neither the rest of the test nor exit handlers run in the child.
    _exit(complaint.empty() ? 0 : 1);
}

} // namespace

ChildOutcome RunBounded(const std::function<std::string()>& work, int seconds, long memoryMiB) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + '.' + test->name() : std::string();
    static std::string lastTest;
    static int calls = 0;
    if (name != lastTest) {
        lastTest = name;
        calls = 0;
    }
    const int call = ++calls;
    ChildOutcome outcome;
    if (const char* asked = std::getenv(kCallVariable)) {
        if (std::atoi(asked) == call) runInChild(work, seconds, memoryMiB);
        outcome.passed = true; // another call's child: this work is not its to do
        return outcome;
    }

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        outcome.description = "no pipe";
        return outcome;
    }
    ChildOptions options;
    options.out = pipeEnds[1];
    options.environment << QByteArray(kCallVariable) + '=' + QByteArray::number(call);
    std::fflush(nullptr);
    const pid_t child =
        StartChild(nullptr,
                   {QStringLiteral("--gtest_filter=") + QString::fromStdString(name),
                    QStringLiteral("--gtest_also_run_disabled_tests")},
                   options);
    // While the parent held this end open, the read below would never see the end of the file.
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    // Reads to the end before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; child > 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child) {
        outcome.description = "the child could not be started";
        return outcome;
    }
    std::istringstream figures(said);
    figures >> outcome.extraKiB >> outcome.seconds;
    const std::size_t lineEnd = said.find('\n');
    const std::string complaint = lineEnd == std::string::npos ? said : said.substr(lineEnd + 1);
    // A signal is looked for first, as the exit status means something only after a normal exit. A
    // peak of 70000 KiB against 64 MiB (65536 KiB) gives "used 68 MiB".
    std::ostringstream text;
    if (WIFSIGNALED(status))
        text << (WTERMSIG(status) == SIGALRM ? "still running after the time limit"
                                             : strsignal(WTERMSIG(status)));
    else if (WEXITSTATUS(status) != 0)
        text << (complaint.empty() ? "the child failed before the work" : complaint);
    else if (lineEnd == std::string::npos)
        text << "the child never reached the work";
    else if (outcome.extraKiB > memoryMiB * 1024)
        text << "used " << outcome.extraKiB / 1024 << " MiB";
    // Taken before the figures are added, after which the text is never empty.
    outcome.passed = text.str().empty();
    text << " (" << outcome.seconds << " s, " << outcome.extraKiB / 1024 << " MiB more)";
    outcome.description = text.str();
    return outcome;
}
