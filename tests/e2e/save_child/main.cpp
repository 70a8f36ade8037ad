// save_child save TARGET NEWFILE: reads TARGET as the program does before a save, says "ready" on
// standard output, and replaces it with NEWFILE's bytes on the condition that it is unchanged, as
// a palette save does. save_child recover: finishes the writes in place that were cut short, as
// the program's start does, one line per write.
#include "platform/files/SafeFile.h"
#if __has_include("platform/files/Journal.h")
#include "platform/files/Journal.h"
#define SAVE_CHILD_JOURNAL 1
#endif

#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "save") == 0) {
        const QString target = QFile::decodeName(argv[2]);
        const platform::FileRead known = platform::ReadRegularFile(target, 64 * 1024 * 1024);
        const platform::FileRead bytes =
            platform::ReadRegularFile(QFile::decodeName(argv[3]), 64 * 1024 * 1024);
        if (known.error || bytes.error) return 2;
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        const platform::FileReplace r = platform::ReplaceFile(target, bytes.data, &known.stamp);
        if (!r.ok()) std::fprintf(stderr, "save_child: %s\n", qPrintable(r.error.text()));
        return r.ok() ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "recover") == 0) {
#ifdef SAVE_CHILD_JOURNAL
        for (const platform::InterruptedWrite& w : platform::RecoverInterruptedWrites())
            std::printf("%d %s %s %s\n", int(w.outcome), qPrintable(w.target),
                        qPrintable(w.recoveredCopy), qPrintable(w.error.text()));
        return 0;
#else
        return 3; // a build without the journal: nothing to recover
#endif
    }
    std::fputs("usage: save_child save TARGET NEWFILE | save_child recover\n", stderr);
    return 2;
}
