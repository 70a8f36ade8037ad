/*
 * Starts the running test binary again through /proc/self/exe and hands it a routine's name as its
 * first argument. Static registrations fill a name-to-function map before main, so the child finds
 * the same routine there by name. What the routine tells comes back over a pipe on descriptor
 * ChildOut, its result as the exit status.
 */
#include "ChildProcess.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr char kRoutineFlag[] = "--child-routine=";
constexpr char kUserVariable[] = "HUELOOM_CHILD_AS_ORDINARY_USER";

std::map<std::string, ChildRoutine>& routines() {
    // Made on first use, since registrations run during static initialisation, in no fixed order
    // across source files.
    static std::map<std::string, ChildRoutine> all;
    return all;
}

} // namespace

ChildRoutineRegistration::ChildRoutineRegistration(const char* name, ChildRoutine routine) {
    routines()[name] = routine;
}

int RunChildRoutineIfAsked(int argc, char** argv) {
    // sizeof counts the terminating zero, hence the - 1: 16 characters are compared, and the name
    // starts at argv[1] + 16.
    if (argc < 2 || std::strncmp(argv[1], kRoutineFlag, sizeof kRoutineFlag - 1) != 0) return -1;
    const auto found = routines().find(argv[1] + sizeof kRoutineFlag - 1);
    if (found == routines().end()) return 125;
    // The user id goes last: once root is given up, the process may no longer change its groups.
    if (qEnvironmentVariableIsSet(kUserVariable) && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 ||
         ::setuid(kOrdinaryUser) != 0))
        return 124;
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    return found->second(args);
}

pid_t StartChild(const char* routine, const QStringList& args, const ChildOptions& options) {
    std::vector<QByteArray> argvBytes{QByteArray("/proc/self/exe")};
    if (routine) argvBytes.push_back(kRoutineFlag + QByteArray(routine));
    for (const QString& a : args)
        argvBytes.push_back(QFile::encodeName(a));
    // These pointers reach into argvBytes, which must stay unchanged until the spawn is done.
    std::vector<char*> argv;
    for (QByteArray& a : argvBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QByteArrayList environment;
    for (char** e = environ; *e; ++e)
        environment << QByteArray(*e);
    environment << options.environment;
    if (options.ordinaryUser) environment << QByteArray(kUserVariable) + "=1";
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.out >= 0) posix_spawn_file_actions_adddup2(&actions, options.out, ChildOut);
    if (options.in >= 0) posix_spawn_file_actions_adddup2(&actions, options.in, ChildIn);
    pid_t child = -1;
    const int err = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? child : -1;
}

ChildResult RunChild(const char* routine, const QStringList& args, ChildOptions options) {
    ChildResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    options.out = fds[1];
    const pid_t child = StartChild(routine, args, options);
    ::close(fds[1]);
    char buffer[4096];
    // Reading comes before waiting, as a child blocked on a full pipe would never exit. End of
    // file comes only because the parent has closed its own write end.
    for (ssize_t n; child > 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, n);
    ::close(fds[0]);
    // A failed start gives -1, with which waitpid would take any child.
    if (child > 0) result.status = ExitOf(child);
    return result;
}

int ExitOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
