#include "bare_lines.h"

#include <immintrin.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

namespace kestrune::bench {
namespace {

constexpr std::size_t kBlock = 64;
constexpr std::size_t kReadSize = 256 * 1024;  // stays in the cache while it is scanned
constexpr std::size_t kWriteSize = 256 * 1024;

struct Masks {
  std::uint64_t cr;
  std::uint64_t lf;
};

// The vector code is built for AVX2 whatever the build's own target; ReadLineEnds and
// CopyLinesOf refuse to run where the processor lacks it.
#define KESTRUNE_AVX2 __attribute__((target("avx2,popcnt")))

KESTRUNE_AVX2 std::uint64_t Matches(__m256i low, __m256i high, char c) {
  const __m256i wanted = _mm256_set1_epi8(c);
  const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
  const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
  return lowBits | (std::uint64_t{highBits} << 32);
}

KESTRUNE_AVX2 Masks MasksOf(const char* block) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  return {Matches(low, high, '\r'), Matches(low, high, '\n')};
}

// The sum of the indices of the bits set, without a loop over them: bit plane k of the index
// adds 2^k for each bit set where that plane is one.
KESTRUNE_AVX2 std::uint64_t SumOfBitIndices(std::uint64_t bits) {
  constexpr std::uint64_t kPlanes[6] = {0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
                                        0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u};
  std::uint64_t sum = 0;
  for (int k = 0; k < 6; ++k) sum += static_cast<std::uint64_t>(std::popcount(bits & kPlanes[k])) << k;
  return sum;
}

void RequireAvx2() {
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("popcnt"))
    throw std::runtime_error("the bare line work needs a processor with AVX2");
}

// A file read in blocks of kReadSize, each padded with zeros to whole 64-byte blocks.
class BlockFile {
 public:
  explicit BlockFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)),
        buffer_(std::make_unique_for_overwrite<char[]>(kReadSize + kBlock)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  ~BlockFile() { ::close(fd_); }

  // The next piece, empty at the end.
  std::string_view Next() {
    const ssize_t got = ::read(fd_, buffer_.get(), kReadSize);
    if (got < 0) throw std::runtime_error("cannot read");
    const auto size = static_cast<std::size_t>(got);
    std::memset(buffer_.get() + size, 0, kBlock);
    return {buffer_.get(), size};
  }

 private:
  int fd_;
  std::unique_ptr<char[]> buffer_;  // left as it is until read: only what is read is touched
};

}  // namespace

namespace {

// Adds the line ends of a piece that begins offset bytes into the file. crBefore: the byte
// before the piece was a CR, so a LF first here ends nothing.
KESTRUNE_AVX2 void AddLineEnds(std::string_view piece, std::uint64_t offset, std::uint64_t crBefore, LineEnds& ends) {
  for (std::size_t at = 0; at < piece.size(); at += kBlock, offset += kBlock) {
    const Masks m = MasksOf(piece.data() + at);
    const std::uint64_t lineEnds = m.cr | (m.lf & ~((m.cr << 1) | crBefore));
    crBefore = m.cr >> 63;
    const auto count = static_cast<std::uint64_t>(std::popcount(lineEnds));
    ends.lines += count;
    ends.positions += offset * count + SumOfBitIndices(lineEnds);
  }
}

}  // namespace

LineEnds ReadLineEnds(const std::filesystem::path& path) {
  RequireAvx2();
  BlockFile file(path);
  LineEnds ends;
  std::uint64_t offset = 0;
  char last = '\n';
  for (std::string_view piece = file.Next(); !piece.empty(); piece = file.Next()) {
    AddLineEnds(piece, offset, last == '\r' ? 1 : 0, ends);
    offset += piece.size();
    last = piece.back();
  }
  if (last != '\r' && last != '\n') ++ends.lines;
  return ends;
}

SafeLineCopy::SafeLineCopy(std::filesystem::path target) : target_(std::move(target)) {
  std::random_device random;
  temporary_ = target_;
  temporary_ += ".bench-" + std::to_string(random()) + ".tmp";
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot create " + temporary_.string());
  pending_.reserve(kWriteSize + kReadSize + 2);
}

SafeLineCopy::~SafeLineCopy() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

void SafeLineCopy::Put(const char* bytes, std::size_t size) {
  pending_.append(bytes, size);
  if (pending_.size() >= kWriteSize) Drain();
}

void SafeLineCopy::Drain() {
  for (std::size_t done = 0; done < pending_.size();) {
    const ssize_t wrote = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (wrote < 0) throw std::runtime_error("cannot write " + temporary_.string());
    done += static_cast<std::size_t>(wrote);
  }
  pending_.clear();
}

// Lines that already end in CRLF go through as runs of bytes; only a lone CR or LF breaks a
// run to be mended.
void SafeLineCopy::CopyLinesOf(const std::filesystem::path& input) {
  RequireAvx2();
  BlockFile file(input);
  char last = '\n';
  for (std::string_view piece = file.Next(); !piece.empty(); piece = file.Next()) {
    const bool crBefore = last == '\r';  // that CR was copied; it needs its LF unless one comes
    if (crBefore && piece.front() != '\n') Put("\n", 1);
    CopyPiece(piece, crBefore);
    last = piece.back();
  }
  if (last == '\r') Put("\n", 1);
  else if (last != '\n') Put("\r\n", 2);
}

KESTRUNE_AVX2 void SafeLineCopy::CopyPiece(std::string_view piece, std::uint64_t crBefore) {
  std::size_t runStart = 0;
  for (std::size_t at = 0; at < piece.size(); at += kBlock) {
    const Masks m = MasksOf(piece.data() + at);
    const std::uint64_t loneLf = m.lf & ~((m.cr << 1) | crBefore);
    // A CR is lone when no LF follows; the byte after the block is looked at directly.
    const std::uint64_t lfAfter = (m.lf >> 1) | (std::uint64_t{piece.data()[at + kBlock] == '\n'} << 63);
    std::uint64_t broken = loneLf | (m.cr & ~lfAfter);
    crBefore = m.cr >> 63;
    for (; broken != 0; broken &= broken - 1) {
      const std::size_t pos = at + static_cast<std::size_t>(std::countr_zero(broken));
      if (pos + 1 == piece.size() && piece[pos] == '\r') break;  // its LF may open the next piece
      Put(piece.data() + runStart, pos - runStart);
      Put("\r\n", 2);
      runStart = pos + 1;
    }
  }
  Put(piece.data() + runStart, piece.size() - runStart);
}

void SafeLineCopy::WriteLine(std::string_view line) {
  Put(line.data(), line.size());
  Put("\r\n", 2);
}

void SafeLineCopy::Commit() {
  Drain();
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) throw std::runtime_error("cannot sync " + temporary_.string());
  fd_ = -1;
  std::filesystem::rename(temporary_, target_);
}

}  // namespace kestrune::bench
