#include "bare_lines.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace kestrune::bench {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

File Open(const std::filesystem::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return file;
}

// Calls onLine for every line, LF-terminated, its CR dropped; a line that runs over the end of
// the buffer is gathered in carry.
template <class OnLine>
void ForEachLine(std::FILE* file, OnLine onLine) {
  std::vector<char> buffer(kBufferSize);
  std::string carry;
  std::size_t size = 0;
  while ((size = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    const char* at = buffer.data();
    const char* end = at + size;
    while (at < end) {
      const auto* lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      if (!lineFeed) {
        carry.append(at, end);
        break;
      }
      std::string_view line(at, static_cast<std::size_t>(lineFeed - at));
      if (!carry.empty()) {
        carry.append(line);
        line = carry;
      }
      if (line.ends_with('\r')) line.remove_suffix(1);
      onLine(line);
      carry.clear();
      at = lineFeed + 1;
    }
  }
  if (!carry.empty()) onLine(std::string_view(carry));
}

}  // namespace

std::uint64_t ReadLines(const std::filesystem::path& path) {
  File file = Open(path, "rb");
  std::uint64_t sum = 0;
  ForEachLine(file.get(), [&sum](std::string_view line) { sum += line.size(); });
  return sum;
}

void CopyLines(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output) {
  File out = Open(output, "wb");
  std::string pending;
  pending.reserve(kBufferSize);
  auto drain = [&] {
    std::fwrite(pending.data(), 1, pending.size(), out.get());
    pending.clear();
  };
  for (const auto& input : inputs) {
    File in = Open(input, "rb");
    ForEachLine(in.get(), [&](std::string_view line) {
      if (pending.size() + line.size() + 2 > kBufferSize) drain();
      pending.append(line);
      pending.append("\r\n");
    });
  }
  drain();
  if (std::fflush(out.get()) != 0 || ::fsync(::fileno(out.get())) != 0)
    throw std::runtime_error("cannot write " + output.string());
}

}  // namespace kestrune::bench
