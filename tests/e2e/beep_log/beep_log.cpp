#include <QApplication>
#include <canberra.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

void note(const char* what) {
    if (const char* path = std::getenv("HUELOOM_BEEP_LOG")) {
        if (std::FILE* log = std::fopen(path, "a")) {
            std::fprintf(log, "%s\n", what);
            std::fclose(log);
        }
    }
}

} // namespace

// Both are found before the libraries' own definitions, since this library is preloaded.
void QApplication::beep() {
    note("beep");
    using Beep = void (*)();
    static const auto qtBeep = reinterpret_cast<Beep>(dlsym(RTLD_NEXT, "_ZN12QApplication4beepEv"));
    if (qtBeep) qtBeep();
}

// A sound of the desktop's theme: noted as "sound EVENT-ID", then played with the same properties.
extern "C" int ca_context_play(ca_context* context, uint32_t id, ...) {
    ca_proplist* properties = nullptr;
    if (ca_proplist_create(&properties) != CA_SUCCESS) return CA_ERROR_OOM;
    std::va_list args;
    va_start(args, id);
    const char* event = "";
    while (const char* key = va_arg(args, const char*)) {
        const char* value = va_arg(args, const char*);
        ca_proplist_sets(properties, key, value);
        if (std::strcmp(key, CA_PROP_EVENT_ID) == 0) event = value;
    }
    va_end(args);
    char line[128];
    std::snprintf(line, sizeof line, "sound %s", event);
    note(line);
    const int result = ca_context_play_full(context, id, properties, nullptr, nullptr);
    ca_proplist_destroy(properties);
    return result;
}
