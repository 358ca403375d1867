/* Keys and pointer for the end-to-end tests under KWin: a client of KWin's fake-input protocol
 * (org_kde_kwin_fake_input) on WAYLAND_DISPLAY that reads one command a line from stdin and
 * answers "done" on stdout once the compositor has it (after a round trip):
 *
 *   key CODE 1|0          an evdev key code down or up
 *   hold CODE SECONDS     down, that long, up
 *   motion X Y            the pointer to X, Y in the compositor's global coordinates
 *   button CODE 1|0       a pointer button (evdev code, 272 the left one) down or up
 *
 * It ends at the end of its input, or with 1 and one line on stderr when the compositor has no
 * fake-input or the connection breaks. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* fake_input;

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static void pause_seconds(double seconds) {
  struct timespec span = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
  nanosleep(&span, NULL);
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "kwin_input: cannot connect to the Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (fake_input == NULL) {
    fprintf(stderr, "kwin_input: the compositor offers no org_kde_kwin_fake_input 4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake_input, "spray tests", "keys for end-to-end tests");
  char line[256];
  while (fgets(line, sizeof line, stdin) != NULL) {
    unsigned code, state;
    double x, y, seconds;
    if (sscanf(line, "key %u %u", &code, &state) == 2) {
      org_kde_kwin_fake_input_keyboard_key(fake_input, code, state);
    } else if (sscanf(line, "hold %u %lf", &code, &seconds) == 2) {
      org_kde_kwin_fake_input_keyboard_key(fake_input, code, 1);
      wl_display_flush(display);
      pause_seconds(seconds);
      org_kde_kwin_fake_input_keyboard_key(fake_input, code, 0);
    } else if (sscanf(line, "motion %lf %lf", &x, &y) == 2) {
      org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x),
                                                      wl_fixed_from_double(y));
    } else if (sscanf(line, "button %u %u", &code, &state) == 2) {
      org_kde_kwin_fake_input_button(fake_input, code, state);
    } else {
      fprintf(stderr, "kwin_input: unknown command: %s", line);
      return 1;
    }
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "kwin_input: the connection to the compositor broke\n");
      return 1;
    }
    printf("done\n");
    fflush(stdout);
  }
  wl_display_disconnect(display);
  return 0;
}
