#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

// Found before Qt's own definition, since the library is preloaded.
void QApplication::beep() {
    if (const char* path = std::getenv("HUELOOM_BEEP_LOG")) {
        if (std::FILE* log = std::fopen(path, "a")) {
            std::fputs("beep\n", log);
            std::fclose(log);
        }
    }
    using Beep = void (*)();
    static const auto qtBeep = reinterpret_cast<Beep>(dlsym(RTLD_NEXT, "_ZN12QApplication4beepEv"));
    if (qtBeep)
        qtBeep();
}
