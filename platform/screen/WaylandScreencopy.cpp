/*
 * Opens a Wayland connection of its own, lays a clear surface over each output so that the
 * compositor draws no pointer there and says where it is, then has each output copied into shared
 * memory and turns the copies into QImages. The listeners mostly note what the compositor said in
 * Output and Connection; dispatchUntil runs them on the calling thread and waits until the noted
 * state is what the next step needs. The order matters: bind the globals, map the layers, ask for
 * the frames, learn their buffer sizes, then copy. Connection owns what was bound, so every early
 * return tears it down.
 */
#include "platform/screen/WaylandScreencopy.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The most device pixels one side of an output may have: more is no output but a broken answer.
constexpr std::uint32_t kMaxSide = 32768;
// wl_shm's formats by their four-character codes, where they are not the two old numbers.
constexpr std::uint32_t kAbgr8888 = 0x34324241; // "AB24": bytes R, G, B, A
// The code reads from the low byte up: 0x58 'X', 0x42 'B', 0x32 '2', 0x34 '4'.
constexpr std::uint32_t kXbgr8888 = 0x34324258; // "XB24": bytes R, G, B, X

// A buffer of the compositor's shared memory, of the size and format it asked for.
class ShmBuffer {
public:
    // A refused size or a failed system call leaves buffer() null instead of throwing, so callers
    // test buffer() before use. The width is checked before it is multiplied: at most 32768 * 4 =
    // 131072, which cannot overflow 32 bits.
    ShmBuffer(wl_shm* shm, std::uint32_t width, std::uint32_t height, std::uint32_t stride,
              std::uint32_t format) {
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
            stride < width * 4 || stride > kMaxSide * 8)
            return;
        m_size = std::size_t(stride) * height;
        // The pool's size goes to the compositor as a signed 32-bit number. A 1920x1080 copy with
        // a stride of 7680 takes 8294400 bytes and passes; 32768x32768 with a stride of 131072
        // passes the side checks but needs 4 GiB and stops here.
        if (m_size > std::size_t(INT32_MAX)) return;
        const int fd = ::memfd_create("hueloom-screencopy", MFD_CLOEXEC);
        if (fd < 0) return;
        if (::ftruncate(fd, off_t(m_size)) == 0) {
            void* data = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (data != MAP_FAILED) {
                m_data = static_cast<uchar*>(data);
                wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(m_size));
                m_buffer = wl_shm_pool_create_buffer(pool, 0, int(width), int(height), int(stride),
                                                     format);
                // The buffer keeps the pool's memory alive on the compositor's side, and the
                // mapping does so here, so neither the pool object nor the descriptor is needed
                // any longer.
                wl_shm_pool_destroy(pool);
            }
        }
        ::close(fd);
    }
    // The pointers are tested, not the size: m_size is already set when a later step of the
    // constructor fails.
    ~ShmBuffer() {
        if (m_buffer) wl_buffer_destroy(m_buffer);
        if (m_data) ::munmap(m_data, m_size);
    }
    // A copy would destroy the same wl_buffer and unmap the same memory a second time; owners hold
    // it by unique_ptr instead.
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return m_buffer; }
    const uchar* data() const { return m_data; }

private:
    std::size_t m_size = 0;
    uchar* m_data = nullptr;
    wl_buffer* m_buffer = nullptr;
};

// One output with its layer and its copy. Its address is the user data of its listeners, so it is
// kept behind a unique_ptr and stays put while the vector of outputs grows.
struct Output {
    wl_output* output = nullptr;
    QPoint origin;
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;

    // The clear layer over it.
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    std::unique_ptr<ShmBuffer> clear;
    // No buffer may be attached to the layer before its first configure has come and been
    // acknowledged; coverOutputs waits for this flag.
    bool configured = false;
    bool closed = false;
    // Each further configure overwrites the serial and the size, so the acknowledgement answers
    // the latest one received.
    std::uint32_t serial = 0;
    std::uint32_t layerWidth = 0;
    std::uint32_t layerHeight = 0;

    // Its copy.
    zwlr_screencopy_frame_v1* frame = nullptr;
    std::unique_ptr<ShmBuffer> copy;
    std::uint32_t format = 0;
    // Zero until the frame has told its buffer; captureOutputs takes a width other than zero as
    // the sign that the format and the stride are known too.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    std::uint32_t flags = 0;
    enum class State { Waiting, Ready, Failed } state = State::Waiting;

    // The layer goes before the surface it gives a role to. The two buffers are members, destroyed
    // after this body, so they outlast the frame and the surface that use them.
    ~Output() {
        if (frame) zwlr_screencopy_frame_v1_destroy(frame);
        if (layer) zwlr_layer_surface_v1_destroy(layer);
        if (surface) wl_surface_destroy(surface);
        if (output) wl_output_destroy(output);
    }
};

// The program's own connection to the compositor and what it binds there.
struct Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    wl_compositor* compositor = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    // Filled while the registry's globals arrive, and not shortened before the destructor, so
    // pointerOver and the listeners' pointers stay valid.
    std::vector<std::unique_ptr<Output>> outputs;
    // The pointer over one of the clear layers.
    Output* pointerOver = nullptr;
    // In the layer's own logical pixels, counted from its top-left corner; it means something only
    // while pointerOver is set.
    QPointF pointerAt;

    // The proxies must go before the connection they belong to. Each is tested for null because
    // connect() may give up half way, and not every compositor offers every global.
    ~Connection() {
        outputs.clear();
        if (pointer) wl_pointer_destroy(pointer);
        if (seat) wl_seat_destroy(seat);
        if (screencopy) zwlr_screencopy_manager_v1_destroy(screencopy);
        if (layerShell) zwlr_layer_shell_v1_destroy(layerShell);
        if (compositor) wl_compositor_destroy(compositor);
        if (shm) wl_shm_destroy(shm);
        if (registry) wl_registry_destroy(registry);
        if (display) {
            // The layers go at once, not when the compositor next notices the closed socket.
            wl_display_flush(display);
            wl_display_disconnect(display);
        }
    }
};

// --- events -------------------------------------------------------------------------------------

void outputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t transform) {
    auto* output = static_cast<Output*>(data);
    output->origin = QPoint(x, y);
    output->transform = transform;
}
// Empty, yet needed: libwayland aborts the program when an event arrives whose listener entry is
// null.
void outputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, std::int32_t) {}
// The outputs are bound at version 1, which has only the geometry and mode events, so the null
// entries are not called.
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    nullptr,    nullptr};

void layerConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height) {
    auto* output = static_cast<Output*>(data);
    output->configured = true;
    output->serial = serial;
    output->layerWidth = width;
    output->layerHeight = height;
}
void layerClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<Output*>(data)->closed = true;
}
const zwlr_layer_surface_v1_listener layerListener = {layerConfigure, layerClosed};

// Finds the output by the surface entered and notes the pointer's place on it. The serial of this
// very event is what entitles the program to set the cursor, so hiding it has to happen here.
void pointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                  wl_fixed_t x, wl_fixed_t y) {
    auto* c = static_cast<Connection*>(data);
    for (const std::unique_ptr<Output>& output : c->outputs) {
        if (output->surface != surface) continue;
        c->pointerOver = output.get();
        c->pointerAt = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
        // No cursor over the layer: the copy shows what lies under the pointer.
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    }
}
// pointerAt keeps its last value; readers go by pointerOver alone.
void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    static_cast<Connection*>(data)->pointerOver = nullptr;
}
// Keeps the place current after the enter event, while the copies are being waited for. The
// coordinates are fixed-point numbers in 256ths: 2688 means 10.5.
void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<Connection*>(data)->pointerAt =
        QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void pointerButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
}
void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
// A pointer inherits its seat's version, 1 here, which knows just the first five events.
const wl_pointer_listener pointerListener = {
    pointerEnter, pointerLeave, pointerMotion, pointerButton, pointerAxis,
    nullptr,      nullptr,      nullptr,       nullptr,       nullptr};

void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* c = static_cast<Connection*>(data);
    // The event may come again when devices change; the test keeps a second pointer from replacing
    // the first. Without a pointer device c->pointer stays null and coverOutputs does not wait for
    // one.
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !c->pointer) {
        c->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(c->pointer, &pointerListener, c);
    }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {seatCapabilities, seatName};

void frameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride) {
    auto* output = static_cast<Output*>(data);
    output->format = format;
    output->width = width;
    output->height = height;
    output->stride = stride;
}
void frameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
    static_cast<Output*>(data)->flags = flags;
}
void frameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                std::uint32_t) {
    static_cast<Output*>(data)->state = Output::State::Ready;
}
void frameFailed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Output*>(data)->state = Output::State::Failed;
}
// The manager is bound at version 1, whose frames tell one shared memory buffer and no other
// kinds, so the copy can be asked for as soon as frameBuffer has run.
const zwlr_screencopy_frame_v1_listener frameListener = {frameBuffer, frameFlags, frameReady,
                                                         frameFailed};

void registryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t) {
    auto* c = static_cast<Connection*>(data);
    const auto is = [&](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    // Every output is kept, but of the other globals only the first of its kind. All are bound at
    // version 1, which is what the listener tables are laid out for.
    if (is(wl_output_interface)) {
        auto output = std::make_unique<Output>();
        output->output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        wl_output_add_listener(output->output, &outputListener, output.get());
        // Moving the unique_ptr leaves the Output where it is, so the address given to the
        // listener above still holds.
        c->outputs.push_back(std::move(output));
    } else if (is(wl_shm_interface) && !c->shm) {
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (is(wl_compositor_interface) && !c->compositor) {
        c->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (is(zwlr_layer_shell_v1_interface) && !c->layerShell) {
        c->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (is(zwlr_screencopy_manager_v1_interface) && !c->screencopy) {
        c->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
    } else if (is(wl_seat_interface) && !c->seat) {
        c->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(c->seat, &seatListener, c);
    }
}
// Removals are ignored: an output stays in the list for the life of the connection, and pointers
// to it remain good.
void registryGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {registryGlobal, registryGlobalRemove};

// --- the connection's work ----------------------------------------------------------------------

// Dispatches the compositor's events until `done` holds; false when the deadline passes first or
// the connection breaks.
bool dispatchUntil(wl_display* display, Clock::time_point deadline,
                   const std::function<bool()>& done) {
    // Each round handles what is queued, tests the condition, sends what waits to go out, and only
    // then sleeps on the socket.
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0) return false;
        // Tested before the deadline, so a condition that already holds counts even when the time
        // is up.
        if (done()) return true;
        // EAGAIN means the socket is full for now; the rest stays in the buffer and the next round
        // tries again.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Whole milliseconds are counted: with 0.4 ms left this is 0 and the wait ends.
        if (left <= 0) return false;
        // A read cannot be prepared while events are still queued, so those are dispatched first.
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return false;
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(left));
        if (ready <= 0) {
            // A prepared read has to be ended by reading or by cancelling, on every way out of the
            // poll.
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return false;
            continue; // the deadline is checked above
        }
        // This only queues the events; the listeners run at the top of the next round.
        if (wl_display_read_events(display) < 0) return false;
    }
}

// Connects and binds the globals; null when there is no compositor to talk to.
std::unique_ptr<Connection> connect() {
    auto c = std::make_unique<Connection>();
    // A null name takes the display from the environment, as other Wayland clients do.
    c->display = wl_display_connect(nullptr);
    if (!c->display) return nullptr;
    c->registry = wl_display_get_registry(c->display);
    wl_registry_add_listener(c->registry, &registryListener, c.get());
    // The globals, then what they tell at once (the outputs' places, the seat's devices).
    if (wl_display_roundtrip(c->display) < 0 || wl_display_roundtrip(c->display) < 0)
        return nullptr;
    return c;
}

// The clear layers over every output, mapped; the pointer's place over them where it is on one.
void coverOutputs(Connection& c, Clock::time_point deadline) {
    // Covering is a help and not a condition: without these globals the copies are still made, and
    // the pointer's place stays unknown.
    if (!c.layerShell || !c.compositor) return;
    for (const std::unique_ptr<Output>& output : c.outputs) {
        output->surface = wl_compositor_create_surface(c.compositor);
        output->layer = zwlr_layer_shell_v1_get_layer_surface(
            c.layerShell, output->surface, output->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
            "hueloom-eyedropper");
        zwlr_layer_surface_v1_add_listener(output->layer, &layerListener, output.get());
        // Anchored to all four edges with no size set, the layer is stretched over the output, and
        // the configure event tells the resulting size.
        zwlr_layer_surface_v1_set_anchor(output->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // Over the panels too, and never the keyboard's.
        zwlr_layer_surface_v1_set_exclusive_zone(output->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(output->layer, 0);
        // This first commit carries no buffer; it asks the compositor for the configure event.
        wl_surface_commit(output->surface);
    }
    // The result is left aside, since the loop below passes over each layer that has not been
    // configured or was closed.
    dispatchUntil(c.display, deadline, [&] {
        return std::all_of(c.outputs.begin(), c.outputs.end(),
                           [](const auto& o) { return o->configured || o->closed; });
    });
    for (const std::unique_ptr<Output>& output : c.outputs) {
        if (!output->configured || output->closed) continue;
        // A fresh shared memory is all zero: every pixel clear.
        output->clear = std::make_unique<ShmBuffer>(c.shm, output->layerWidth, output->layerHeight,
                                                    output->layerWidth * 4, WL_SHM_FORMAT_ARGB8888);
        if (!output->clear->buffer()) continue;
        // The acknowledgement comes before the commit that carries the first buffer, as the layer
        // shell demands.
        zwlr_layer_surface_v1_ack_configure(output->layer, output->serial);
        wl_surface_attach(output->surface, output->clear->buffer(), 0, 0);
        // More than any surface measures, so the whole layer counts as changed. No input region is
        // set, so it takes the pointer everywhere.
        wl_surface_damage(output->surface, 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_commit(output->surface);
    }
    if (!c.pointer) return;
    // With the default timeout of 5000 ms this waits 250 ms at most; with only 100 ms left before
    // the deadline it waits those 100. Hearing nothing is no failure, as the pointer may be on
    // none of the layers.
    const Clock::time_point pointerDeadline =
        std::min(deadline, Clock::now() + WaylandScreencopy::PointerWait);
    dispatchUntil(c.display, pointerDeadline, [&] { return c.pointerOver != nullptr; });
    // The hidden cursor is in force before any copy is asked for.
    wl_display_roundtrip(c.display);
}

// The copy as an upright picture of 32-bit pixels; null for a format it cannot read.
QImage pictureOf(const Output& output) {
    // Called for a frame that is Ready, whose buffer therefore exists and is filled.
    const uchar* data = output.copy->data();
    const int w = int(output.width);
    const int h = int(output.height);
    const int stride = int(output.stride);
    QImage picture;
    switch (output.format) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888: {
        // The QImage made here merely points into the shared memory; copy() gives the picture
        // pixels of its own, which outlive the mapping.
        picture = QImage(data, w, h, stride, QImage::Format_RGB32).copy();
        // What the screen shows has no transparency: the fourth byte may hold anything.
        for (int y = 0; y < h; ++y) {
            // For example 0x00336699 becomes 0xff336699.
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] |= 0xff000000u;
        }
        break;
    }
    case kAbgr8888:
    case kXbgr8888:
        // Converting to another format allocates new pixels, so this picture does not depend on
        // the mapping either.
        picture = QImage(data, w, h, stride, QImage::Format_RGBX8888)
                      .convertToFormat(QImage::Format_RGB32);
        break;
    default:
        return {};
    }
    // The compositor may write the bottom row first; flipping puts row 0 of a 1080-row copy at row
    // 1079.
    if (output.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT)
        picture = picture.mirrored(false, true);
    return picture;
}

} // namespace

// Makes a short-lived connection the first time and keeps the answer, so a compositor that changes
// later is not noticed. The layer shell is not asked for, as the copy works without it.
bool WaylandScreencopy::offered() {
    static const bool offered = [] {
        const std::unique_ptr<Connection> c = connect();
        return c && c->screencopy && c->shm && !c->outputs.empty();
    }();
    return offered;
}

ScreencopyResult WaylandScreencopy::captureOutputs(std::chrono::milliseconds timeout) {
    ScreencopyResult result;
    // One deadline for all the waits below, so a slow step leaves less time for those after it.
    const Clock::time_point deadline = Clock::now() + timeout;
    const std::unique_ptr<Connection> c = connect();
    // The outcome is still NotOffered here, its default.
    if (!c || !c->screencopy || !c->shm || c->outputs.empty()) {
        result.reason = QStringLiteral("the compositor offers no screen copy");
        return result;
    }
    // From here each early return means Failed, until the last lines set Taken.
    result.outcome = ScreencopyResult::Outcome::Failed;
    for (const std::unique_ptr<Output>& output : c->outputs) {
        // A turned output's copy lies as its buffer does; the portal turns it.
        if (output->transform != WL_OUTPUT_TRANSFORM_NORMAL) {
            result.reason =
                QStringLiteral("an output is turned (transform %1)").arg(output->transform);
            return result;
        }
    }
    // Before the frames are asked for, so that the cursor is already hidden when they are copied.
    coverOutputs(*c, deadline);

    for (const std::unique_ptr<Output>& output : c->outputs) {
        // The 0 asks for a copy without the pointer drawn over it.
        output->frame = zwlr_screencopy_manager_v1_capture_output(c->screencopy, 0, output->output);
        zwlr_screencopy_frame_v1_add_listener(output->frame, &frameListener, output.get());
    }
    // Each frame says its buffer first; it is copied into one of that size.
    const bool told = dispatchUntil(c->display, deadline, [&] {
        return std::all_of(c->outputs.begin(), c->outputs.end(), [](const auto& o) {
            return o->width != 0 || o->state == Output::State::Failed;
        });
    });
    if (!told) {
        result.reason = QStringLiteral("no answer from the compositor about the copies' buffers");
        return result;
    }
    for (const std::unique_ptr<Output>& output : c->outputs) {
        if (output->state == Output::State::Failed) break;
        output->copy = std::make_unique<ShmBuffer>(c->shm, output->width, output->height,
                                                   output->stride, output->format);
        if (!output->copy->buffer()) {
            result.reason =
                QStringLiteral("no %1x%2 buffer for a copy").arg(output->width).arg(output->height);
            return result;
        }
        // Only queued here; the wait below flushes the requests of all the outputs together.
        zwlr_screencopy_frame_v1_copy(output->frame, output->copy->buffer());
    }
    const bool copied = dispatchUntil(c->display, deadline, [&] {
        return std::all_of(c->outputs.begin(), c->outputs.end(),
                           [](const auto& o) { return o->state != Output::State::Waiting; });
    });
    for (const std::unique_ptr<Output>& output : c->outputs) {
        // All or nothing: one output that is late or failed empties the result, so a caller does
        // not get a desktop with a screen missing.
        if (!copied || output->state != Output::State::Ready) {
            result.reason = copied ? QStringLiteral("the compositor could not copy an output")
                                   : QStringLiteral("no copy of the outputs in time");
            result.outputs.clear();
            return result;
        }
        const QImage picture = pictureOf(*output);
        if (picture.isNull()) {
            result.reason =
                QStringLiteral("a copy in the unknown format 0x%1").arg(output->format, 0, 16);
            result.outputs.clear();
            return result;
        }
        // The picture owns its pixels and so outlives the connection, which closes when this
        // function returns.
        result.outputs.push_back({picture, output->origin});
    }
    // The two are handed on unadded: on an output at 1920,0 with the pointer 100.5,20 into it,
    // pointerOutput is 1920,0 and pointerOnOutput is 100.5,20. With the pointer over no layer,
    // pointerOutput stays empty.
    if (c->pointerOver) {
        result.pointerOutput = c->pointerOver->origin;
        result.pointerOnOutput = c->pointerAt;
    }
    result.outcome = ScreencopyResult::Outcome::Taken;
    return result;
}

} // namespace platform
