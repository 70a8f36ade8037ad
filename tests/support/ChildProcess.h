#pragma once
// Work a test runs in a process of its own. The child is always the test program started anew
// (posix_spawn of /proc/self/exe), never a fork of the running one: a fork of a process that has
// had other threads may call only async-signal-safe functions, and Qt or the allocator in such a
// child can wait forever on a lock another thread held at the fork.

#include <QByteArray>
#include <QStringList>

#include <sys/types.h>

// A routine registered under a name, which the test program runs instead of its tests when
// started with --child-routine=NAME. It gets its arguments and returns the exit status; what it
// has to tell goes to ChildOut, and ChildIn gives what the test sends it.
using ChildRoutine = int (*)(const QStringList& args);
struct ChildRoutineRegistration {
    ChildRoutineRegistration(const char* name, ChildRoutine routine);
};
#define HUELOOM_CHILD_ROUTINE(name)                                                                \
    int name(const QStringList& args);                                                             \
    const ChildRoutineRegistration name##Registration(#name, name);                                \
    int name(const QStringList& args)

// In the child, the descriptors of the pipes the test gave it (-1 when it gave none).
constexpr int ChildOut = 3;
constexpr int ChildIn = 4;

// In the test program's main: the exit status of the routine asked for on the command line, or -1
// when none was.
int RunChildRoutineIfAsked(int argc, char** argv);

struct ChildOptions {
    int out = -1;               // becomes ChildOut in the child
    int in = -1;                // becomes ChildIn
    bool ordinaryUser = false;  // as nobody, where the test runs as root
    QByteArrayList environment; // "NAME=value" added to this process's
};

// Starts the test program again to run the routine, or to run argv (the test program's own
// arguments after it) when routine is null. -1 when it could not be started.
pid_t StartChild(const char* routine, const QStringList& args, const ChildOptions& options = {});

struct ChildResult {
    int status = -1; // the exit status, or -1 when it did not exit (killed, say)
    QByteArray out;  // all it wrote to ChildOut
};
// Starts the routine, reads what it tells, waits for its end.
ChildResult RunChild(const char* routine, const QStringList& args, ChildOptions options = {});

// The exit status of a child, once it has ended; -1 when it was killed or could not be waited for.
int ExitOf(pid_t child);

// The ordinary user's id, for tests that need one where they run as root (as CI does).
constexpr uid_t kOrdinaryUser = 65534;
