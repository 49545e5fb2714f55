#include "line_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "paths.h"
#include "platform_files.h"

namespace kestrune::flightfiles {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

void RunHook(const SharedFaultHook& hook, FileStep step, const std::string& name) {
  if (hook && *hook) (*hook)(step, name);
}

bool IsReadOnly(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) &&
         (status.permissions() & std::filesystem::perms::owner_write) ==
             std::filesystem::perms::none;
}

// The system call would end the name at a NUL and so reach another file.
void RequireNoNul(const std::string& name) {
  if (name.find('\0') != std::string::npos) throw FileError(name, "the name holds a NUL byte");
}

}  // namespace

FileError::FileError(std::string file, std::string failure)
    : std::runtime_error(file + ": " + failure),
      file_(std::move(file)),
      failure_(std::move(failure)) {}

void FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

// Reading.

LineReader::LineReader(FileHandle file, std::string name, SharedFaultHook hook)
    : file_(std::move(file)), name_(std::move(name)), hook_(std::move(hook)), buffer_(kBufferSize) {}

void LineReader::Close() {
  file_.reset();
  position_ = size_ = 0;
  line_.clear();
}

void LineReader::RequireOpen() const {
  if (!file_) throw FileError(name_, "the file is closed");
}

bool LineReader::Fill() {
  if (eof_) return false;
  position_ = 0;
  size_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
  if (size_ < buffer_.size()) {
    if (std::ferror(file_.get())) throw FileError(name_, "cannot be read");
    eof_ = true;
  }
  return size_ > 0;
}

void LineReader::SkipLineFeedAfterCarriageReturn() {
  if (!afterCarriageReturn_) return;
  if (position_ == size_ && !Fill()) return;
  afterCarriageReturn_ = false;
  if (buffer_[position_] == '\n') ++position_;
}

bool LineReader::AtEnd() {
  RequireOpen();
  SkipLineFeedAfterCarriageReturn();
  return position_ == size_ && !Fill();
}

std::string_view LineReader::ReadLine() {
  if (AtEnd()) throw FileError(name_, "input past end of file");
  RunHook(hook_, FileStep::Read, name_);
  bool spilled = false;
  line_.clear();
  while (position_ < size_ || Fill()) {
    const char* begin = buffer_.data() + position_;
    const char* end = buffer_.data() + size_;
    // One scan for either end: searching for a line feed first would cross the whole buffer
    // for every line of a file that ends its lines with carriage returns only.
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const std::string_view piece(begin, static_cast<std::size_t>(stop - begin));
    if (stop != end) {
      position_ += piece.size() + 1;
      afterCarriageReturn_ = *stop == '\r';
      if (!spilled) return piece;
      line_.append(piece);
      return line_;
    }
    line_.append(piece);
    spilled = true;
    position_ = size_;
  }
  return line_;  // the last line, with no line end
}

// Writing.

LineWriter::LineWriter(FileHandle file, std::filesystem::path temporary,
                       std::filesystem::path target, std::string name, SharedFaultHook hook)
    : file_(std::move(file)),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      name_(std::move(name)),
      hook_(std::move(hook)) {}

LineWriter& LineWriter::operator=(LineWriter&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::move(other.file_);
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    name_ = std::move(other.name_);
    hook_ = std::move(other.hook_);
  }
  return *this;
}

void LineWriter::Discard() noexcept {
  if (!file_) return;
  file_.reset();
  RemoveTemporary();
}

void LineWriter::RemoveTemporary() const noexcept {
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
  // The temporary file is closed from here on, so each failure removes it itself.
  const bool closed = std::fclose(file_.release()) == 0;
  try {
    if (!closed) throw FileError(name_, "cannot be written");
    RunHook(hook_, FileStep::Rename, name_);
    if (!platform::ReplaceFile(temporary_, target_, error))
      throw FileError(name_, "cannot be replaced (" + error + ")");
  } catch (...) {
    RemoveTemporary();
    throw;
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
  RunHook(hook_, FileStep::OpenForReading, shown);
  RequireNoNul(shown);
  const std::filesystem::path path = Resolve(name);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError(shown, "is a folder, not a file");
  std::string error;
  FileHandle file(platform::OpenForReading(path, error));
  if (!file) throw FileError(shown, "cannot be opened (" + error + ")");
  return LineReader(std::move(file), std::move(shown), hook_);
}

LineWriter LineFiles::OpenForWriting(std::string_view name) const {
  std::string shown(name);
  RunHook(hook_, FileStep::OpenForWriting, shown);
  RequireNoNul(shown);
  const std::filesystem::path target = Resolve(name);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) throw FileError(shown, "is a folder, not a file");
  if (IsReadOnly(target)) throw FileError(shown, "is read-only");

  // Built from the native name: a narrow round trip would garble it on Windows.
  std::filesystem::path stem = target.parent_path() / ".";
  stem += target.filename();
  stem += ".kestrune-";
  std::string error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temporary = stem;
    temporary += std::to_string(attempt);
    FileHandle file(platform::CreateNew(temporary, error));
    if (file) {
      const auto status = std::filesystem::status(target, ec);
      if (!ec && std::filesystem::exists(status))
        std::filesystem::permissions(temporary, status.permissions(), ec);
      return LineWriter(std::move(file), std::move(temporary), target, std::move(shown), hook_);
    }
    if (errno != EEXIST) break;
  }
  throw FileError(shown, "cannot be created (" + error + ")");
}

}  // namespace kestrune::flightfiles
