// Line files: text read and written one line at a time, every byte kept. A line ends at a
// carriage return and line feed, a lone line feed or a lone carriage return; every line
// written ends with a carriage return and a line feed.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "key_lines.h"
#include "paths.h"
#include "platform_files.h"

namespace kestrune::flightfiles {

// A failed file step. file is the name as the program addresses it.
class FileError : public std::runtime_error {
 public:
  FileError(std::string file, std::string failure);
  const std::string& File() const { return file_; }
  const std::string& Failure() const { return failure_; }

 private:
  std::string file_;
  std::string failure_;
};

// Each open file reads or gathers its lines in a buffer of this size.
inline constexpr std::size_t kLineFileBufferSize = 64 * 1024;
// What a reader keeps of a line that runs over its buffer: room for the longest key and value
// any reader takes (a plan line's prefix and a plan name of 100 characters), to spare.
inline constexpr std::size_t kLineHeadSize = 256;

enum class FileStep { OpenForReading, Read, OpenForWriting, Write, Flush, Rename };

// Called before every file step (each buffer read or written is one, not each line); a test
// makes a step fail by throwing FileError from it.
using FaultHook = std::function<void(FileStep, const std::string& file)>;
// Shared by the LineFiles and every file it opened, so an open file may outlive the LineFiles.
using SharedFaultHook = std::shared_ptr<const FaultHook>;

inline bool IsSet(const SharedFaultHook& hook) { return hook && *hook; }

// Closes the file it holds when it goes.
struct FileCloser {
  void operator()(std::FILE* file) const;
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

using platform::FileStamp;

class LineReader {
 public:
  // path and stamp tell RequireUnchanged where to look and what the file was.
  LineReader(FileHandle file, std::string name, SharedFaultHook hook,
             std::filesystem::path path = {}, FileStamp stamp = {});
  LineReader(LineReader&&) noexcept = default;
  LineReader& operator=(LineReader&&) noexcept = default;

  const std::string& Name() const { return name_; }
  bool AtEnd() { return position_ == size_ && NothingLeft(); }
  // The next line without its end; valid until the next AtEnd, ReadLine or ReadRestOfLine,
  // any of which may refill the buffer it points into. A line that runs over the buffer comes
  // as its head, at most kLineHeadSize bytes, so memory never grows with a line's length.
  // Reading at end fails.
  std::string_view ReadLine() {
    if (!NextBlockWithLineEnd()) return ReadLineBeyondBuffer();
    return TakeLine(blockStart_ + static_cast<std::size_t>(std::countr_zero(blockEnds_)));
  }
  // Passes the lines from here on to the end of the buffer that end in a carriage return and a
  // line feed and carry none of keys, and gives them as one run of the buffer, line ends and
  // all, valid as a line is, so a copy need not take them one by one. Stops before the first
  // other line, which ReadLine gives next.
  std::string_view PassLines(const KeySet& keys) {
    const std::size_t runStart = position_;
    PassLinesCarryingNo(keys, true);
    return {buffer_.get() + runStart, position_ - runStart};
  }
  // The same for a reader that only looks: any line end passes.
  void SkipLines(const KeySet& keys) { PassLinesCarryingNo(keys, false); }
  // The last line read came as its head only: ReadRestOfLine gives the rest.
  bool LineCut() const { return restLeft_; }
  // Hands the rest of a cut line, in pieces, to take; nothing for a whole line. The line's
  // head stays valid.
  void ReadRestOfLine(const std::function<void(std::string_view)>& take);
  // Fails when the file's size or modification time now differ from those it had when opened.
  void RequireUnchanged() const;
  // Any use after Close fails.
  void Close();

 private:
  static constexpr std::size_t kBlock = 64;  // a bit of blockEnds_ a byte

  void PassLinesCarryingNo(const KeySet& keys, bool crLfOnly);
  void PassBlocksCarryingNo(const KeySet& keys, bool crLfOnly);
  // Out of line: the block loop stays small, and few lines come here.
  [[gnu::noinline]] bool LineCarriesKey(const KeySet& keys, std::size_t start, std::size_t stop) const;

  // The line from position_ to the line end at stop, which is the lowest of blockEnds_.
  std::string_view TakeLine(std::size_t stop) {
    const std::string_view line(buffer_.get() + position_, stop - position_);
    blockEnds_ &= blockEnds_ - 1;
    position_ = stop + 1;
    if (buffer_[stop] == '\r') SkipLineFeedAfterCarriageReturnAt(stop);
    return line;
  }
  // The line feed of a CRLF is passed at once when it is in the buffer, else after the refill.
  void SkipLineFeedAfterCarriageReturnAt(std::size_t carriageReturn) {
    if (position_ == size_) {
      afterCarriageReturn_ = true;
    } else if (buffer_[position_] == '\n') {
      ++position_;
      // Its bit is the lowest left, unless it opens the next block.
      if (carriageReturn + 1 - blockStart_ < kBlock)
        blockEnds_ &= blockEnds_ - 1;
      else
        lineEnds_[(carriageReturn + 1) / kBlock] &= ~std::uint64_t{1};
    }
  }
  // Moves on to the block in the buffer that holds the next line end; false when none is left.
  bool NextBlockWithLineEnd() {
    while (blockEnds_ == 0) {
      if (blockStart_ + kBlock >= size_) return false;
      blockStart_ += kBlock;
      blockEnds_ = lineEnds_[blockStart_ / kBlock];
    }
    return true;
  }
  std::string_view ReadLineBeyondBuffer();
  // A cut line hides the rest of the buffer, so that only the slow paths meet it.
  void HideRestOfLine();
  void ResumeRestOfLine();
  bool Fill();
  void MarkBufferLineEnds();
  bool NothingLeft();
  void SkipLineFeedAfterCarriageReturn();
  void RequireOpen() const;

  FileHandle file_;
  std::string name_;
  SharedFaultHook hook_;
  std::filesystem::path path_;
  FileStamp stamp_;
  // Only what a read filled is looked at, and only the marks of its blocks, so neither the
  // buffer nor the marks are cleared first.
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<std::uint64_t[]> lineEnds_;  // of every block of the buffer, one bit a byte
  std::unique_ptr<std::uint64_t[]> carriageReturns_;  // the same for the carriage returns alone
  std::size_t lastEndBlockStart_ = 0;    // the block that holds the buffer's last line end
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool eof_ = false;
  // The line ends at or after position_ in the 64-byte block at blockStart_, one bit a byte.
  std::size_t blockStart_ = 0;
  std::uint64_t blockEnds_ = 0;
  bool afterCarriageReturn_ = false;  // a carriage return ended the buffer
  std::string line_;                  // the head of a line that runs over the end of the buffer
  bool restLeft_ = false;             // the rest of that line is still to be read
  std::size_t hiddenSize_ = 0;        // size_ and blockEnds_ while the rest is hidden
  std::uint64_t hiddenBlockEnds_ = 0;
};

// Writes to a fresh file beside its target; Commit flushes, syncs and renames it over the
// target, so the target is never left half-written. Commit is Prepare then Replace, which a
// caller that writes several files calls apart: every file prepared before any is replaced.
// Without Replace the target is untouched and the temporary file removed.
class LineWriter {
 public:
  LineWriter(FileHandle file, std::filesystem::path temporary, std::filesystem::path target,
             std::string name, SharedFaultHook hook);
  LineWriter(LineWriter&& other) noexcept;
  LineWriter& operator=(LineWriter&& other) noexcept;
  ~LineWriter() { Discard(); }

  const std::string& Name() const { return name_; }
  // The texts one after another, then a carriage return and a line feed.
  void WriteLine(std::initializer_list<std::string_view> parts);
  void WriteLine(std::string_view line) {
    // Most lines only join the buffer.
    if (file_ && buffer_.size() + line.size() + 2 <= kLineFileBufferSize)
      buffer_.append(line).append("\r\n");
    else
      WriteLine({line});
  }
  // A part of a line, which EndLine ends: a long line is written in pieces; or whole lines
  // with their line ends.
  void WritePart(std::string_view bytes);
  void EndLine() { WriteLine(std::string_view{}); }
  // Everything written is on the disk in the temporary file, which is closed.
  void Prepare();
  // The temporary file takes the target's place.
  void Replace();
  void Commit() {
    Prepare();
    Replace();
  }

 private:
  void RequireOpen() const;
  // Lines gather in buffer_ and go to the file in large writes.
  void Put(std::string_view bytes);
  void Drain();
  void WriteToFile(std::string_view bytes);
  // Closes and removes the temporary file of a writer that was not committed.
  void Discard() noexcept;
  void RemoveTemporary() noexcept;

  FileHandle file_;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  std::string name_;
  SharedFaultHook hook_;
  std::string buffer_;
  bool holdsTemporary_ = true;  // the temporary file is ours to remove
};

// A name as the program addresses it and what it resolved to, so that an operation that
// checks a file before it opens it asks the system once.
struct ResolvedName {
  std::string name;
  ResolvedPath resolved;
};

// Opens line files by their Windows-style names: relative ones against the working folder.
class LineFiles {
 public:
  explicit LineFiles(std::filesystem::path workingFolder);

  const std::filesystem::path& WorkingFolder() const { return workingFolder_; }
  std::filesystem::path Resolve(std::string_view name) const;
  ResolvedName ResolveName(std::string_view name) const;

  LineReader OpenForReading(std::string_view name) const;
  LineWriter OpenForWriting(std::string_view name) const;
  // The same for a name resolved in this operation.
  LineReader OpenForReading(const ResolvedName& file) const;
  LineWriter OpenForWriting(const ResolvedName& file) const;

  // Files opened from now on call it.
  void SetFaultHook(FaultHook hook) { hook_ = std::make_shared<const FaultHook>(std::move(hook)); }

 private:
  LineReader OpenResolvedForReading(const ResolvedName& file) const;
  LineWriter OpenResolvedForWriting(const ResolvedName& file) const;

  std::filesystem::path workingFolder_;
  SharedFaultHook hook_;
};

}  // namespace kestrune::flightfiles
