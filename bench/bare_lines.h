// The least work a line-by-line pass can do on the same bytes: what the load step and the
// compile are measured against in the same run. Both read the file in large blocks with read(2)
// and find the carriage returns and line feeds of 64 bytes at a time with AVX2 compares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune::bench {

struct LineEnds {
  std::uint64_t lines = 0;
  std::uint64_t positions = 0;  // a sum of where each line ends, so no end can be left unfound
};

// Finds where every line of the file ends (CRLF, a lone CR or a lone LF).
LineEnds ReadLineEnds(const std::filesystem::path& file);

// An output written as the compile writes its files: into a temporary file beside the
// target, every line ended with CRLF, then flushed, synced and renamed over the target.
class SafeLineCopy {
 public:
  explicit SafeLineCopy(std::filesystem::path target);
  SafeLineCopy(const SafeLineCopy&) = delete;
  SafeLineCopy& operator=(const SafeLineCopy&) = delete;
  ~SafeLineCopy();

  // Copies every line of input, each line end made CRLF.
  void CopyLinesOf(const std::filesystem::path& input);
  void WriteLine(std::string_view line);
  void Commit();

 private:
  void CopyPiece(std::string_view piece, std::uint64_t crBefore);
  void Put(const char* bytes, std::size_t size);
  void Drain();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace kestrune::bench
