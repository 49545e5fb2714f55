#include "line_files.h"

#include <bit>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <system_error>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "paths.h"
#include "platform_files.h"

namespace kestrune::flightfiles {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

void RunHook(const FaultHook* hook, FileStep step, const std::string& name) {
  if (hook && *hook) (*hook)(step, name);
}

bool IsReadOnly(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) &&
         (status.permissions() & std::filesystem::perms::owner_write) ==
             std::filesystem::perms::none;
}

constexpr std::size_t kMaskBits = 64;

// Each finder sets bit i when block[i] is a carriage return or a line feed, for 64 bytes.
#if !defined(__SSE2__)
std::uint64_t LineEndsInPortably(const char* block) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kMaskBits; ++i)
    if (block[i] == '\n' || block[i] == '\r') mask |= std::uint64_t{1} << i;
  return mask;
}
#else
std::uint64_t LineEndsInSse2(const char* block) {
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kMaskBits; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
    const int found = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), _mm_cmpeq_epi8(chunk, carriageReturn)));
    mask |= std::uint64_t{static_cast<unsigned>(found)} << i;
  }
  return mask;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KESTRUNE_LINE_ENDS_AVX2 1
__attribute__((target("avx2"))) std::uint64_t LineEndsInAvx2(const char* block) {
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kMaskBits; i += 32) {
    const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i));
    const int found = _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(chunk, lineFeed),
                                                           _mm256_cmpeq_epi8(chunk, carriageReturn)));
    mask |= std::uint64_t{static_cast<unsigned>(found)} << i;
  }
  return mask;
}
#endif

using LineEndFinder = std::uint64_t (*)(const char*);

// The widest the processor runs, chosen once.
LineEndFinder ChooseLineEndFinder() {
#if defined(KESTRUNE_LINE_ENDS_AVX2)
  if (__builtin_cpu_supports("avx2")) return LineEndsInAvx2;
#endif
#if defined(__SSE2__)
  return LineEndsInSse2;
#else
  return LineEndsInPortably;
#endif
}

std::uint64_t LineEndsIn(const char* block) {
  static const LineEndFinder find = ChooseLineEndFinder();
  return find(block);
}

}  // namespace

FileError::FileError(std::string file, std::string failure)
    : std::runtime_error(file + ": " + failure),
      file_(std::move(file)),
      failure_(std::move(failure)) {}

void FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

// Reading.

LineReader::LineReader(FileHandle file, std::string name, const FaultHook* hook)
    : file_(std::move(file)), name_(std::move(name)), hook_(hook), buffer_(kBufferSize + kBlock) {}

bool LineReader::Fill() {
  if (eof_) return false;
  if (!file_) throw FileError(name_, "the file is closed");
  RunHook(hook_, FileStep::Read, name_);
  position_ = 0;
  size_ = std::fread(buffer_.data(), 1, kBufferSize, file_.get());
  blockStart_ = 0;
  blockEnds_ = BlockEnds(0);
  if (size_ < kBufferSize) {
    if (std::ferror(file_.get())) throw FileError(name_, "cannot be read");
    eof_ = true;
  }
  return size_ > 0;
}

// The line ends of the block that lie in the data from position_ on; the buffer's slack lets
// the last block be read whole.
std::uint64_t LineReader::BlockEnds(std::size_t start) const {
  auto below = [](std::size_t bits) {
    return bits >= kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  };
  std::uint64_t ends = LineEndsIn(buffer_.data() + start) & below(size_ - start);
  if (position_ > start) ends &= ~below(position_ - start);
  return ends;
}

void LineReader::SkipLineFeedAfterCarriageReturn() {
  if (!afterCarriageReturn_) return;
  if (position_ == size_ && !Fill()) return;
  afterCarriageReturn_ = false;
  if (buffer_[position_] != '\n') return;
  ++position_;
  blockEnds_ &= blockEnds_ - 1;  // the line feed opened the block
}

bool LineReader::NothingLeft() {
  SkipLineFeedAfterCarriageReturn();
  return position_ == size_ && !Fill();
}

std::string_view LineReader::ReadLineBeyondBuffer() {
  if (AtEnd()) throw FileError(name_, "input past end of file");
  line_.clear();
  while (position_ < size_ || Fill()) {
    if (NextBlockWithLineEnd()) {
      const std::size_t stop = blockStart_ + static_cast<std::size_t>(std::countr_zero(blockEnds_));
      if (line_.empty()) return TakeLine(stop);
      line_.append(TakeLine(stop));
      return line_;
    }
    line_.append(buffer_.data() + position_, size_ - position_);
    position_ = size_;
  }
  return line_;  // the last line, with no line end
}

// Writing.

LineWriter::LineWriter(FileHandle file, std::filesystem::path temporary,
                       std::filesystem::path target, std::string name, const FaultHook* hook)
    : file_(std::move(file)),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      name_(std::move(name)),
      hook_(hook) {}

LineWriter::~LineWriter() {
  if (!file_) return;
  file_.reset();
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
}

void LineWriter::Check(FileStep step) {
  if (!file_) throw FileError(name_, "the file is closed");
  RunHook(hook_, step, name_);
}

void LineWriter::WriteLine(std::initializer_list<std::string_view> parts) {
  Check(FileStep::Write);
  bool written = true;
  for (std::string_view part : parts)
    written = written && std::fwrite(part.data(), 1, part.size(), file_.get()) == part.size();
  written = written && std::fwrite("\r\n", 1, 2, file_.get()) == 2;
  if (!written)
    throw FileError(name_, "cannot be written (" + std::string(std::strerror(errno)) + ")");
}

void LineWriter::Commit() {
  Check(FileStep::Flush);
  std::string error;
  if (!platform::FlushToDisk(file_.get(), error))
    throw FileError(name_, "cannot be written (" + error + ")");
  if (std::fclose(file_.release()) != 0) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    throw FileError(name_, "cannot be written");
  }
  auto removeTemporary = [this] {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  };
  try {
    RunHook(hook_, FileStep::Rename, name_);
  } catch (...) {
    removeTemporary();
    throw;
  }
  if (!platform::ReplaceFile(temporary_, target_, error)) {
    removeTemporary();
    throw FileError(name_, "cannot be replaced (" + error + ")");
  }
}

// Opening.

LineFiles::LineFiles(std::filesystem::path workingFolder)
    : workingFolder_(std::move(workingFolder)) {}

std::filesystem::path LineFiles::Resolve(std::string_view name) const {
  return ResolvePath(name, workingFolder_);
}

LineReader LineFiles::OpenForReading(std::string_view name) const {
  std::string shown(name);
  RunHook(&hook_, FileStep::OpenForReading, shown);
  const std::filesystem::path path = Resolve(name);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError(shown, "is a folder, not a file");
  std::string error;
  FileHandle file(platform::OpenForReading(path, error));
  if (!file) throw FileError(shown, "cannot be opened (" + error + ")");
  return LineReader(std::move(file), std::move(shown), &hook_);
}

LineWriter LineFiles::OpenForWriting(std::string_view name) const {
  std::string shown(name);
  RunHook(&hook_, FileStep::OpenForWriting, shown);
  const std::filesystem::path target = Resolve(name);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) throw FileError(shown, "is a folder, not a file");
  if (IsReadOnly(target)) throw FileError(shown, "is read-only");

  const std::string stem = "." + target.filename().string() + ".kestrune-";
  std::string error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temporary = target.parent_path() / (stem + std::to_string(attempt));
    FileHandle file(platform::CreateNew(temporary, error));
    if (file) {
      const auto status = std::filesystem::status(target, ec);
      if (!ec && std::filesystem::exists(status))
        std::filesystem::permissions(temporary, status.permissions(), ec);
      return LineWriter(std::move(file), std::move(temporary), target, std::move(shown), &hook_);
    }
    if (errno != EEXIST) break;
  }
  throw FileError(shown, "cannot be created (" + error + ")");
}

}  // namespace kestrune::flightfiles
