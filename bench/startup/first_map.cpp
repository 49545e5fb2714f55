// Times a program from its exec to the first map of one of its top-level windows on the X
// display, RUNS times, and prints each time and their median in milliseconds, and the median
// of the processor time its threads had used by then, which a busy machine sways less:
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
#include <filesystem>
#include <fstream>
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

// The processor time of every thread of the process so far, in milliseconds.
double ProcessorMs(pid_t process) {
  double nanoseconds = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", ec)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double onCpu = 0;
    if (schedstat >> onCpu) nanoseconds += onCpu;
  }
  return nanoseconds / 1e6;
}

struct Start {
  double ms;
  double processorMs;
};

std::optional<Start> TimeOneStart(xcb_connection_t* connection, xcb_window_t root, char** program) {
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, program[0], nullptr, nullptr, program, environ) != 0) return std::nullopt;
  const auto mapped = NextTopLevelMap(connection, root);
  const double processorMs = ProcessorMs(child);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  DropQueuedEvents(connection);
  if (!mapped) return std::nullopt;
  return Start{std::chrono::duration<double, std::milli>(*mapped - start).count(), processorMs};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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
  std::vector<double> processorTimes;
  for (int run = 0; run < runs; ++run) {
    const auto started = TimeOneStart(connection.get(), root, argv + 2);
    if (!started) {
      std::fprintf(stderr, "first-map: %s mapped no window\n", argv[2]);
      return 1;
    }
    times.push_back(started->ms);
    processorTimes.push_back(started->processorMs);
    std::printf("%.1f ", started->ms);
  }
  std::printf("\nmedian %.1f\nprocessor median %.1f\n", Median(times), Median(processorTimes));
  return 0;
}
