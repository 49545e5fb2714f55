#include "line_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "paths.h"
#include "platform_files.h"

namespace kestrune::flightfiles {
namespace {

constexpr std::size_t kBufferSize = kLineFileBufferSize;

void RunHook(const SharedFaultHook& hook, FileStep step, const std::string& name) {
  if (IsSet(hook)) (*hook)(step, name);
}

bool IsReadOnly(const std::filesystem::file_status& status) {
  return std::filesystem::exists(status) &&
         (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

// What resolving found, links not followed; asked now where it was not asked.
std::filesystem::file_status LinkStatusOf(const ResolvedPath& resolved) {
  if (resolved.status.type() != std::filesystem::file_type::none) return resolved.status;
  std::error_code ec;
  return std::filesystem::symlink_status(resolved.path, ec);
}

// What the file at path is, links followed.
std::filesystem::file_status Followed(const std::filesystem::file_status& linkStatus,
                                      const std::filesystem::path& path) {
  if (!std::filesystem::is_symlink(linkStatus)) return linkStatus;
  std::error_code ec;
  return std::filesystem::status(path, ec);
}

// The system call would end the name at a NUL and so reach another file.
void RequireNoNul(const std::string& name) {
  if (name.find('\0') != std::string::npos) throw FileError(name, "the name holds a NUL byte");
}

// What a name reaches when it is not a file that can be read or written.
std::string_view KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "is a folder, not a file";
    case std::filesystem::file_type::fifo:
      return "is a FIFO, not a regular file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "is a device, not a regular file";
    case std::filesystem::file_type::socket:
      return "is a socket, not a regular file";
    default:
      return "is not a regular file";
  }
}

// Refused before anything opens it, so nothing waits on a FIFO or a device.
void RequireRegularOrMissing(const std::filesystem::file_status& status, const std::string& shown) {
  const auto type = status.type();
  if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found ||
      type == std::filesystem::file_type::none)
    return;
  throw FileError(shown, std::string(KindOf(type)));
}

// The file a chain of links ends at, which need not exist yet.
std::filesystem::path FollowLinks(std::filesystem::path path, const std::string& shown) {
  constexpr int kMostLinks = 40;  // as the system allows
  for (int links = 0; links < kMostLinks; ++links) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) throw FileError(shown, "cannot be opened (" + ec.message() + ")");
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  throw FileError(shown, "cannot be opened (too many links)");
}

// Temporary files are named ".TARGET.kestrune-N" beside their target.
constexpr std::string_view kTemporaryMark = ".kestrune-";
constexpr int kTemporaryAttempts = 100;

// Built from the native name: a narrow round trip would garble it on Windows.
std::filesystem::path TemporaryStem(const std::filesystem::path& target) {
  std::filesystem::path stem = target.parent_path() / ".";
  stem += target.filename();
  stem += kTemporaryMark;
  return stem;
}

bool IsTemporaryOf(const std::filesystem::path& file, const std::filesystem::path& stem) {
  using Name = std::filesystem::path::string_type;
  const Name name = file.filename().native();
  const Name prefix = stem.filename().native();
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](auto c) { return c >= '0' && c <= '9'; });
}

// What an interrupted run left beside target; a file that cannot be removed is left alone, and
// the attempts below pass it.
void RemoveLeftoverTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path stem = TemporaryStem(target);
  std::error_code ec;
  std::filesystem::directory_iterator entries(stem.parent_path(), ec);
  for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    const std::filesystem::path& file = entries->path();
    std::error_code statusError;
    if (IsTemporaryOf(file, stem) && entries->symlink_status(statusError).type() ==
                                         std::filesystem::file_type::regular) {
      std::error_code removeError;
      std::filesystem::remove(file, removeError);
    }
  }
}

constexpr std::size_t kMaskBits = 64;

// Each finder sets, for every 64-byte block from data on, bit i of ends when byte i of the
// block is a carriage return or a line feed, and bit i of returns when it is a carriage return.
#if !defined(__SSE2__)
void MarkLineEndsPortably(const char* data, std::size_t blocks, std::uint64_t* ends, std::uint64_t* returns) {
  for (std::size_t block = 0; block < blocks; ++block, data += kMaskBits) {
    std::uint64_t endMask = 0;
    std::uint64_t returnMask = 0;
    for (std::size_t i = 0; i < kMaskBits; ++i) {
      if (data[i] == '\n' || data[i] == '\r') endMask |= std::uint64_t{1} << i;
      if (data[i] == '\r') returnMask |= std::uint64_t{1} << i;
    }
    ends[block] = endMask;
    returns[block] = returnMask;
  }
}
#else
void MarkLineEndsSse2(const char* data, std::size_t blocks, std::uint64_t* ends, std::uint64_t* returns) {
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  for (std::size_t block = 0; block < blocks; ++block, data += kMaskBits) {
    std::uint64_t endMask = 0;
    std::uint64_t returnMask = 0;
    for (std::size_t i = 0; i < kMaskBits; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i isReturn = _mm_cmpeq_epi8(chunk, carriageReturn);
      const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), isReturn));
      endMask |= std::uint64_t{static_cast<unsigned>(found)} << i;
      returnMask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(isReturn))} << i;
    }
    ends[block] = endMask;
    returns[block] = returnMask;
  }
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KESTRUNE_LINE_ENDS_AVX2 1
__attribute__((target("avx2"))) void MarkLineEndsAvx2(const char* data, std::size_t blocks,
                                                      std::uint64_t* ends, std::uint64_t* returns) {
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  for (std::size_t block = 0; block < blocks; ++block, data += kMaskBits) {
    std::uint64_t endMask = 0;
    std::uint64_t returnMask = 0;
    for (std::size_t i = 0; i < kMaskBits; i += 32) {
      const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
      const __m256i isReturn = _mm256_cmpeq_epi8(chunk, carriageReturn);
      const int found = _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(chunk, lineFeed), isReturn));
      endMask |= std::uint64_t{static_cast<unsigned>(found)} << i;
      returnMask |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(isReturn))} << i;
    }
    ends[block] = endMask;
    returns[block] = returnMask;
  }
}
#endif

using LineEndMarker = void (*)(const char*, std::size_t, std::uint64_t*, std::uint64_t*);

// The widest the processor runs, chosen once.
LineEndMarker ChooseLineEndMarker() {
#if defined(KESTRUNE_LINE_ENDS_AVX2)
  if (__builtin_cpu_supports("avx2")) return MarkLineEndsAvx2;
#endif
#if defined(__SSE2__)
  return MarkLineEndsSse2;
#else
  return MarkLineEndsPortably;
#endif
}

void MarkLineEnds(const char* data, std::size_t blocks, std::uint64_t* ends, std::uint64_t* returns) {
  static const LineEndMarker mark = ChooseLineEndMarker();
  mark(data, blocks, ends, returns);
}

}  // namespace

FileError::FileError(std::string file, std::string failure)
    : std::runtime_error(file + ": " + failure),
      file_(std::move(file)),
      failure_(std::move(failure)) {}

void FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

// Reading.

LineReader::LineReader(FileHandle file, std::string name, SharedFaultHook hook,
                       std::filesystem::path path, FileStamp stamp)
    : file_(std::move(file)),
      name_(std::move(name)),
      hook_(std::move(hook)),
      path_(std::move(path)),
      stamp_(stamp),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize + kBlock)),
      lineEnds_(std::make_unique_for_overwrite<std::uint64_t[]>(kBufferSize / kBlock)),
      carriageReturns_(std::make_unique_for_overwrite<std::uint64_t[]>(kBufferSize / kBlock)) {}

void LineReader::Close() {
  file_.reset();
  position_ = size_ = 0;
  blockStart_ = 0;
  blockEnds_ = 0;
  line_.clear();
  restLeft_ = false;
}

void LineReader::RequireUnchanged() const {
  std::string error;
  const std::optional<FileStamp> now = platform::StampOf(path_, error);
  if (!now) throw FileError(name_, "cannot be read (" + error + ")");
  if (*now != stamp_) throw FileError(name_, "changed while it was read");
}

void LineReader::RequireOpen() const {
  if (!file_) throw FileError(name_, "the file is closed");
}

bool LineReader::Fill() {
  if (eof_) return false;
  RunHook(hook_, FileStep::Read, name_);
  position_ = 0;
  size_ = std::fread(buffer_.get(), 1, kBufferSize, file_.get());
  // The last block is marked whole: what lies past the data holds no line end.
  std::memset(buffer_.get() + size_, 0, kBlock);
  MarkBufferLineEnds();
  blockStart_ = 0;
  blockEnds_ = lineEnds_[0];
  if (size_ < kBufferSize) {
    if (std::ferror(file_.get())) throw FileError(name_, "cannot be read");
    eof_ = true;
  }
  return size_ > 0;
}

// Every block is marked whole, the buffer's slack letting the last be read: Fill cleared what
// lies past the data, so it marks nothing.
void LineReader::MarkBufferLineEnds() {
  const std::size_t blocks = (size_ + kBlock - 1) / kBlock;
  MarkLineEnds(buffer_.get(), blocks, lineEnds_.get(), carriageReturns_.get());
  if (blocks == 0) lineEnds_[0] = carriageReturns_[0] = 0;
  std::size_t last = blocks;
  while (last > 0 && lineEnds_[last - 1] == 0) --last;
  lastEndBlockStart_ = last > 0 ? (last - 1) * kBlock : 0;
}

void LineReader::PassLinesCarryingNo(const KeySet& keys, bool crLfOnly) {
  if (afterCarriageReturn_ || restLeft_) return;
  for (;;) {
    PassBlocksCarryingNo(keys, crLfOnly);
    // One line at a time, where the blocks could not be passed whole.
    if (!NextBlockWithLineEnd()) return;
    const std::size_t stop = blockStart_ + static_cast<std::size_t>(std::countr_zero(blockEnds_));
    if (crLfOnly && (buffer_[stop] != '\r' || stop + 1 >= size_ || buffer_[stop + 1] != '\n')) return;
    if (LineCarriesKey(keys, position_, stop)) return;
    TakeLine(stop);
  }
}

bool LineReader::LineCarriesKey(const KeySet& keys, std::size_t start, std::size_t stop) const {
  return keys.FirstCarried(std::string_view(buffer_.get() + start, stop - start)).has_value();
}

// Passes, block by block, the lines that end in each block and carry no key, a line tested
// whole only where its first two bytes may begin one. Stops before a line that carries a key,
// at a block that holds a line end other than CRLF when crLfOnly, and short of the block of the
// buffer's last line end: the caller takes those line by line. The state lives in locals
// meanwhile, which the compiler keeps in registers.
void LineReader::PassBlocksCarryingNo(const KeySet& keys, bool crLfOnly) {
  const char* const data = buffer_.get();
  std::uint64_t* const allEnds = lineEnds_.get();
  const std::uint64_t* const allReturns = carriageReturns_.get();
  std::size_t blockStart = blockStart_;
  std::size_t position = position_;
  std::uint64_t ends = blockEnds_;
  for (; blockStart < lastEndBlockStart_; blockStart += kBlock, ends = allEnds[blockStart / kBlock]) {
    if (ends == 0) continue;
    const std::size_t block = blockStart / kBlock;
    const std::uint64_t returns = allReturns[block];
    const std::uint64_t lineFeeds = allEnds[block] & ~returns;
    const std::uint64_t nextIsLineFeed = (allEnds[block + 1] & ~allReturns[block + 1]) & 1;
    const std::uint64_t pairedReturns = returns & ((lineFeeds >> 1) | (nextIsLineFeed << 63));
    // A CRLF whose carriage return ends the block before was passed with its line feed.
    if (crLfOnly && (ends & ~(pairedReturns | (lineFeeds & (returns << 1)))) != 0) break;
    // The lines that end here begin at position and after each line end but the last, a
    // CRLF's carriage return not counted.
    const auto last = static_cast<std::size_t>(63 - std::countl_zero(ends));
    std::uint64_t starts = ((ends & ~pairedReturns) << 1) & ((std::uint64_t{2} << last) - 1);
    if (position >= blockStart) {
      starts |= std::uint64_t{1} << (position - blockStart);
    } else if (keys.MayBeginKey(data + position) &&
               LineCarriesKey(keys, position, blockStart + static_cast<std::size_t>(std::countr_zero(ends)))) {
      break;  // a line from a block before, whose start was not yet looked at
    }
    const char* const base = data + blockStart;
    std::uint64_t mayBegin = 0;  // the starts whose first two bytes begin a key
    for (; starts != 0; starts &= starts - 1)
      mayBegin |= (starts & (~starts + 1)) & (std::uint64_t{0} - keys.MayBeginKey(base + std::countr_zero(starts)));
    // Those are tested whole here, so a line that only begins as a key does costs no stop.
    bool stopped = false;
    for (; mayBegin != 0 && !stopped; mayBegin &= mayBegin - 1) {
      const auto start = static_cast<std::size_t>(std::countr_zero(mayBegin));
      const std::uint64_t endsFromStart = ends & (~std::uint64_t{0} << start);
      if (LineCarriesKey(keys, blockStart + start, blockStart + static_cast<std::size_t>(std::countr_zero(endsFromStart)))) {
        position = blockStart + start;
        ends = endsFromStart;
        stopped = true;
      }
    }
    if (stopped) break;
    position = blockStart + last + 1;
    // A CRLF across the blocks: its line feed is passed with it.
    if (last == kBlock - 1 && (returns >> 63) != 0 && nextIsLineFeed != 0) {
      ++position;
      allEnds[block + 1] &= ~std::uint64_t{1};
    }
  }
  blockStart_ = blockStart;
  position_ = position;
  blockEnds_ = ends;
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
  RequireOpen();
  if (restLeft_) ReadRestOfLine([](std::string_view) {});
  SkipLineFeedAfterCarriageReturn();
  return position_ == size_ && !Fill();
}

// Takes the line's bytes into line_ up to its head; the rest, when there is more, is left for
// ReadRestOfLine or the next read to pass.
std::string_view LineReader::ReadLineBeyondBuffer() {
  if (AtEnd()) throw FileError(name_, "input past end of file");
  line_.clear();
  while (position_ < size_ || Fill()) {
    const bool ends = NextBlockWithLineEnd();
    const std::size_t stop =
        ends ? blockStart_ + static_cast<std::size_t>(std::countr_zero(blockEnds_)) : size_;
    if (line_.size() + (stop - position_) > kLineHeadSize) {
      const std::size_t head = kLineHeadSize - line_.size();
      line_.append(buffer_.get() + position_, head);
      position_ += head;
      HideRestOfLine();
      return line_;
    }
    if (ends) {
      if (line_.empty()) return TakeLine(stop);
      line_.append(TakeLine(stop));
      return line_;
    }
    line_.append(buffer_.get() + position_, size_ - position_);
    position_ = size_;
  }
  return line_;  // the last line, with no line end
}

// The buffer seems to end where the rest begins: AtEnd and ReadLine then take their slow
// paths, which pass the rest first, and the common path tests nothing more.
void LineReader::HideRestOfLine() {
  restLeft_ = true;
  hiddenSize_ = std::exchange(size_, position_);
  hiddenBlockEnds_ = std::exchange(blockEnds_, 0);
}

void LineReader::ResumeRestOfLine() {
  restLeft_ = false;
  size_ = hiddenSize_;
  blockEnds_ = hiddenBlockEnds_;
}

void LineReader::ReadRestOfLine(const std::function<void(std::string_view)>& take) {
  if (!restLeft_) return;
  ResumeRestOfLine();
  while (position_ < size_ || Fill()) {
    if (NextBlockWithLineEnd()) {
      take(TakeLine(blockStart_ + static_cast<std::size_t>(std::countr_zero(blockEnds_))));
      return;
    }
    take(std::string_view(buffer_.get() + position_, size_ - position_));
    position_ = size_;
  }
}

// Writing.

LineWriter::LineWriter(FileHandle file, std::filesystem::path temporary,
                       std::filesystem::path target, std::string name, SharedFaultHook hook)
    : file_(std::move(file)),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      name_(std::move(name)),
      hook_(std::move(hook)) {
  buffer_.reserve(kBufferSize);
}

LineWriter::LineWriter(LineWriter&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      name_(std::move(other.name_)),
      hook_(std::move(other.hook_)),
      buffer_(std::move(other.buffer_)),
      holdsTemporary_(std::exchange(other.holdsTemporary_, false)) {}

LineWriter& LineWriter::operator=(LineWriter&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::move(other.file_);
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    name_ = std::move(other.name_);
    hook_ = std::move(other.hook_);
    buffer_ = std::move(other.buffer_);
    holdsTemporary_ = std::exchange(other.holdsTemporary_, false);
  }
  return *this;
}

void LineWriter::Discard() noexcept {
  file_.reset();
  RemoveTemporary();
}

void LineWriter::RemoveTemporary() noexcept {
  if (!std::exchange(holdsTemporary_, false)) return;
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
}

void LineWriter::RequireOpen() const {
  if (!file_) throw FileError(name_, "the file is closed");
}

void LineWriter::WriteLine(std::initializer_list<std::string_view> parts) {
  RequireOpen();
  std::size_t size = 2;
  for (std::string_view part : parts) size += part.size();
  if (buffer_.size() + size <= kBufferSize) {
    for (std::string_view part : parts) buffer_.append(part);
    buffer_.append("\r\n");
    return;
  }
  for (std::string_view part : parts) Put(part);
  Put("\r\n");
}

void LineWriter::Put(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) Drain();
  if (bytes.size() >= kBufferSize)
    WriteToFile(bytes);  // a very long line goes straight through, never held whole
  else
    buffer_.append(bytes);
}

void LineWriter::Drain() {
  if (buffer_.empty()) return;
  WriteToFile(buffer_);
  buffer_.clear();
}

void LineWriter::WriteToFile(std::string_view bytes) {
  RunHook(hook_, FileStep::Write, name_);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
    throw FileError(name_, "cannot be written (" + std::string(std::strerror(errno)) + ")");
}

void LineWriter::WritePart(std::string_view bytes) {
  RequireOpen();
  Put(bytes);
}

void LineWriter::Prepare() {
  RequireOpen();
  Drain();
  RunHook(hook_, FileStep::Flush, name_);
  std::string error;
  if (!platform::FlushToDisk(file_.get(), error))
    throw FileError(name_, "cannot be written (" + error + ")");
  // Closed from here on, whatever fclose says.
  if (std::fclose(file_.release()) != 0) throw FileError(name_, "cannot be written");
}

void LineWriter::Replace() {
  if (file_ || !holdsTemporary_) throw FileError(name_, "the file is not prepared");
  std::string error;
  try {
    RunHook(hook_, FileStep::Rename, name_);
    if (!platform::ReplaceFile(temporary_, target_, error))
      throw FileError(name_, "cannot be replaced (" + error + ")");
  } catch (...) {
    RemoveTemporary();  // nothing else can be done with it
    throw;
  }
  holdsTemporary_ = false;
}

// Opening.

LineFiles::LineFiles(std::filesystem::path workingFolder)
    : workingFolder_(std::move(workingFolder)) {}

std::filesystem::path LineFiles::Resolve(std::string_view name) const {
  return ResolvePath(name, workingFolder_);
}

ResolvedName LineFiles::ResolveName(std::string_view name) const {
  return {std::string(name), ResolveWithStatus(name, workingFolder_)};
}

LineReader LineFiles::OpenForReading(std::string_view name) const {
  RunHook(hook_, FileStep::OpenForReading, std::string(name));
  return OpenResolvedForReading(ResolveName(name));
}

LineReader LineFiles::OpenForReading(const ResolvedName& file) const {
  RunHook(hook_, FileStep::OpenForReading, file.name);
  return OpenResolvedForReading(file);
}

LineWriter LineFiles::OpenForWriting(std::string_view name) const {
  RunHook(hook_, FileStep::OpenForWriting, std::string(name));
  return OpenResolvedForWriting(ResolveName(name));
}

LineWriter LineFiles::OpenForWriting(const ResolvedName& file) const {
  RunHook(hook_, FileStep::OpenForWriting, file.name);
  return OpenResolvedForWriting(file);
}

LineReader LineFiles::OpenResolvedForReading(const ResolvedName& file) const {
  const std::string& shown = file.name;
  RequireNoNul(shown);
  const std::filesystem::path& path = file.resolved.path;
  RequireRegularOrMissing(Followed(LinkStatusOf(file.resolved), path), shown);
  std::string error;
  FileStamp stamp;
  FileHandle handle(platform::OpenForReading(path, stamp, error));
  if (!handle) throw FileError(shown, "cannot be opened (" + error + ")");
  return LineReader(std::move(handle), shown, hook_, path, stamp);
}

LineWriter LineFiles::OpenResolvedForWriting(const ResolvedName& file) const {
  const std::string& shown = file.name;
  RequireNoNul(shown);
  // Through a link the file it points to is replaced, and the link stays.
  std::filesystem::file_status status = LinkStatusOf(file.resolved);
  std::filesystem::path target = file.resolved.path;
  if (std::filesystem::is_symlink(status)) {
    target = FollowLinks(std::move(target), shown);
    std::error_code ec;
    status = std::filesystem::status(target, ec);
  }
  RequireRegularOrMissing(status, shown);
  if (IsReadOnly(status)) throw FileError(shown, "is read-only");
  RemoveLeftoverTemporaries(target);

  std::string error;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::filesystem::path temporary = TemporaryStem(target);
    temporary += std::to_string(attempt);
    FileHandle handle(platform::CreateNew(temporary, error));
    if (handle) {
      std::error_code ec;
      if (std::filesystem::exists(status)) std::filesystem::permissions(temporary, status.permissions(), ec);
      return LineWriter(std::move(handle), std::move(temporary), target, shown, hook_);
    }
    if (errno != EEXIST) break;
  }
  throw FileError(shown, "cannot be created (" + error + ")");
}

}  // namespace kestrune::flightfiles
