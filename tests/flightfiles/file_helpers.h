// Small helpers shared by the flight-file tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "flightfiles/line_files.h"

namespace kestrune::flightfiles {

// Every line of a file whole, read the way every copy does: test for the end, read the line,
// then the rest of one that came cut.
inline std::vector<std::string> ReadAllLines(const LineFiles& files, std::string_view name) {
  LineReader reader = files.OpenForReading(name);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) {
    std::string& line = lines.emplace_back(reader.ReadLine());
    reader.ReadRestOfLine([&line](std::string_view part) { line.append(part); });
  }
  return lines;
}

// Every line of a file as ReadLine gives it: a line over the buffer as its head.
inline std::vector<std::string> ReadAllHeads(const LineFiles& files, std::string_view name) {
  LineReader reader = files.OpenForReading(name);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  return lines;
}

// The names in a folder, sorted: shows what a step left behind.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kestrune::flightfiles
