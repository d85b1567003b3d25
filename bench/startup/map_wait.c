/* Starts a program and prints, in microseconds, how long it took until the
 * X server mapped its first top-level window whose title holds TITLE.
 * Listens for MapNotify on the root window instead of polling, so the
 * figure is the program's own. Usage: map_wait TITLE PROGRAM [ARG...] */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static long long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static int title_matches(xcb_connection_t* c, xcb_window_t w, const char* title) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
  int match = 0;
  if (r) {
    int n = xcb_get_property_value_length(r);
    char buf[1025];
    if (n > 1024) n = 1024;
    memcpy(buf, xcb_get_property_value(r), (size_t)n);
    buf[n] = 0;
    match = strstr(buf, title) != NULL;
    free(r);
  }
  return match;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: map_wait TITLE PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fputs("map_wait: cannot open the X display\n", stderr);
    return 1;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);

  long long start = now_us();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  long long mapped = -1;
  xcb_generic_event_t* e;
  while (mapped < 0 && (e = xcb_wait_for_event(c)) != NULL) {
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      long long t = now_us();
      xcb_map_notify_event_t* m = (xcb_map_notify_event_t*)e;
      if (title_matches(c, m->window, argv[1])) mapped = t - start;
    }
    free(e);
    int status;
    if (mapped < 0 && waitpid(pid, &status, WNOHANG) == pid) {
      fprintf(stderr, "map_wait: %s ended before its window was mapped\n", argv[2]);
      return 1;
    }
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  if (mapped < 0) return 1;
  printf("%lld\n", mapped);
  return 0;
}
