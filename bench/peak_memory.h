// The peak resident memory of one operation, on Linux: the high-water mark is reset before it
// and read after it, so each size is measured on its own within one process.
#pragma once

#include <optional>

namespace kestrune::bench {

struct PeakMemory {
  double peakBytes;    // the high-water mark while the operation ran
  double growthBytes;  // that mark above what the process held before it
};

// Runs operation once; nothing when the system cannot reset the mark.
template <class Operation>
std::optional<PeakMemory> MeasurePeak(Operation operation);

bool ResetPeakResident();
double ResidentBytes();  // VmRSS
double PeakResidentBytes();  // VmHWM

template <class Operation>
std::optional<PeakMemory> MeasurePeak(Operation operation) {
  if (!ResetPeakResident()) return std::nullopt;
  const double before = ResidentBytes();
  operation();
  const double peak = PeakResidentBytes();
  return PeakMemory{peak, peak - before};
}

}  // namespace kestrune::bench
