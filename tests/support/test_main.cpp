#include "ChildProcess.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    // Widget tests run on the offscreen platform unless the caller chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A test's child process: the routine it was started for, not the tests.
    // It ends as a killed one would, without the destructors of what it made.
    if (const int status = RunChildRoutineIfAsked(argc, argv); status >= 0) {
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
