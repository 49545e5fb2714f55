// Times a program from its exec to the first map of one of its top-level windows on the X
// display, RUNS times, and prints each time and their median in milliseconds:
//   first-map RUNS PROGRAM [ARGUMENT...]
// The display must show no other program's windows: every map of a child of the root counts.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kTimeoutMs = 20000;

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Waits for a map of a child of root; nothing when none came in time.
std::optional<std::chrono::steady_clock::time_point> NextTopLevelMap(xcb_connection_t* connection, xcb_window_t root) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const auto now = std::chrono::steady_clock::now();
      const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                       reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root;
      std::free(event);
      if (map) return now;
    }
    if (xcb_connection_has_error(connection)) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
  }
}

// Drops what the last run's windows left in the queue, so no late map of theirs counts for the
// next run.
void DropQueuedEvents(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
}

std::optional<double> TimeOneStart(xcb_connection_t* connection, xcb_window_t root, char** program) {
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, program[0], nullptr, nullptr, program, environ) != 0) return std::nullopt;
  const auto mapped = NextTopLevelMap(connection, root);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  DropQueuedEvents(connection);
  if (!mapped) return std::nullopt;
  return std::chrono::duration<double, std::milli>(*mapped - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first-map RUNS PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Connection connection(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(connection.get())) {
    std::fprintf(stderr, "first-map: no X display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection.get());

  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto ms = TimeOneStart(connection.get(), root, argv + 2);
    if (!ms) {
      std::fprintf(stderr, "first-map: %s mapped no window\n", argv[2]);
      return 1;
    }
    times.push_back(*ms);
  }
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  const double median = times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  for (double t : times) std::printf("%.1f ", t);
  std::printf("\nmedian %.1f\n", median);
  return 0;
}
