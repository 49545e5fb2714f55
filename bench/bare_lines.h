// The least work a line-by-line pass can do: what the load step and the compile are measured
// against in the same run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kestrune::bench {

// Reads the file one line at a time and drops each line; returns a sum of the line lengths so
// the reading cannot be left out.
std::uint64_t ReadLines(const std::filesystem::path& file);

// Copies the inputs one line at a time into output, every line ended with CRLF, then flushes
// it to the disk as every output of the compile is.
void CopyLines(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output);

}  // namespace kestrune::bench
