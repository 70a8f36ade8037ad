// kwin_fake_input: drives KWin's pointer and keyboard through its fake-input protocol, for the
// end-to-end scripts. Reads commands from stdin, one a line, and answers "ok" to each once KWin
// has had it:
//     move X Y          the pointer to X Y in the compositor's layout coordinates (fractions
//     allowed) by DX DY          the pointer by DX DY from where it is button 1|0        the left
//     button down or up key CODE 1|0      a key down or up, by Linux input event code
// KWin lets a client use the protocol only when it trusts it (KWIN_WAYLAND_NO_PERMISSION_CHECKS in
// a test session).
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

enum { BtnLeft = 0x110, FakeInputVersion = 4 };

static struct org_kde_kwin_fake_input* fake;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
        version >= FakeInputVersion)
        fake =
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, FakeInputVersion);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_fake_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake) {
        fprintf(stderr, "kwin_fake_input: the compositor offers no fake input (version %d)\n",
                FakeInputVersion);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "Hueloom tests", "end-to-end tests");
    if (wl_display_roundtrip(display) < 0) return 1;
    printf("ready\n");
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        double x, y;
        unsigned code, state;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2)
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
        else if (sscanf(line, "by %lf %lf", &x, &y) == 2)
            org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_double(x),
                                                   wl_fixed_from_double(y));
        else if (sscanf(line, "button %u", &state) == 1)
            org_kde_kwin_fake_input_button(fake, BtnLeft, state);
        else if (sscanf(line, "key %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_keyboard_key(fake, code, state);
        else {
            printf("unknown command: %s", line);
            fflush(stdout);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "kwin_fake_input: the compositor went away\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
