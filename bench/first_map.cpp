// Starts a program and prints the milliseconds from its start to the first window it maps, as the
// X server reports it, and the program's resident memory in kB one second after that; then ends the
// program with SIGTERM and waits for it.
// Usage: first_map PROGRAM [ARGUMENT...]   (DISPLAY names a private X server without a window
// manager)
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr useconds_t kSettleUs = 1000000;

long residentKb(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> status(std::fopen(path, "r"),
                                                                    &std::fclose);
    char line[256];
    long kb = -1;
    while (status && std::fgets(line, sizeof line, status.get()))
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
    return kb;
}

// The process that owns a window, by the _NET_WM_PID property Qt sets on every top-level.
long windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return -1;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_map PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_map: no X server\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &events);
    const char pidName[] = "_NET_WM_PID";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof pidName - 1, pidName), nullptr),
        &std::free);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // What the program says is not a figure.
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[1], argv + 1);
        std::perror("first_map: exec");
        _exit(127);
    }
    double mapped = -1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (mapped < 0) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const auto now = std::chrono::steady_clock::now();
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!map->override_redirect &&
                    windowPid(c, map->window, atom ? atom->atom : XCB_NONE) == child)
                    mapped = std::chrono::duration<double, std::milli>(now - start).count();
            }
            std::free(e);
            if (mapped >= 0) break;
        }
        if (mapped >= 0) break;
        const double waited =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (waited > kTimeoutMs || waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "first_map: no window mapped\n");
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        poll(&fd, 1, 100);
    }
    // Start-up work left to the event loop (the first paint, timers) has run by then.
    usleep(kSettleUs);
    std::printf("%.2f %ld\n", mapped, residentKb(child));
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return 0;
}
