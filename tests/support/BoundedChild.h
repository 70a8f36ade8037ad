#pragma once

#include <functional>
#include <string>

// Runs work in a child process with a limit on its time and memory, so that a test of a hostile
// input fails (and the test program goes on) where the code would crash, hang or exhaust memory.
// The child is the test program started again for the same test (see ChildProcess.h), which runs
// the test's steps up to this call and does its work: the steps before it must be repeatable.
struct ChildOutcome {
    bool passed = false;     // work returned no complaint within the limits
    std::string description; // what happened, for the test's message
    double seconds = 0;      // wall-clock time the work took
    long extraKiB = 0;       // peak resident memory beyond what the child started with
};

// work returns an empty string when what it checked held, else why not. The child is killed after
// seconds; with memoryMiB more than it started with, an allocation fails (where the address space
// can be limited: not under the address sanitizer) and in any case the outcome fails.
ChildOutcome RunBounded(const std::function<std::string()>& work, int seconds, long memoryMiB);
