/*
 * Reads this process's memory figures from Linux's /proc/self/status and resets its peak mark
 * through /proc/self/clear_refs.
 */
#include "peak_memory.h"

#include <charconv>
#include <fstream>
#include <string>

namespace kestrune::bench {
namespace {

// Gives 0 when the file cannot be opened or no line starts with the field and its colon; "VmHWM:
// 2048 kB" gives 2097152.
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) != 0) continue;
    const std::size_t digits = line.find_first_of("0123456789");
    double kilobytes = 0;
    if (digits != std::string::npos) std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
    return kilobytes * 1024;
  }
  return 0;
}

}  // namespace

bool ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // Sends the buffered text now, so a refused write shows in the stream's state below.
  clear.flush();
  return static_cast<bool>(clear);
}

double ResidentBytes() { return StatusBytes("VmRSS"); }
double PeakResidentBytes() { return StatusBytes("VmHWM"); }

}  // namespace kestrune::bench
