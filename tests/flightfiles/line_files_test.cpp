/*
 * Checks at the level of bytes how files are read and written as lines. LineFiles opens a reader
 * or a writer by a name below its folder; readers give lines without their ends, and writers add
 * CR LF and replace the target only at Commit. The reader tests put raw bytes on disk to place
 * line ends exactly at block and buffer edges. The writer tests look at the target and at the
 * folder's other names, to see what an unfinished or failed write leaves. The hook tests record
 * the file steps or make a chosen one fail.
 */
#include "flightfiles/line_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <utility>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "testing/temp_folder.h"
#include "file_helpers.h"

namespace kestrune::flightfiles {
namespace {

using testing::CrLf;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// Sizes built from this keep their place at the buffer's edges if the buffer is resized.
constexpr std::size_t kBuffer = kLineFileBufferSize;

// A file without bytes has no lines at all, while a single line end makes one empty line.
TEST(LineReader, EmptyFileIsAtEndAtOnceAndReadingFails) {
  TempFolder folder;
  folder.Write("empty.txt", "");
  LineFiles files(folder.Path());
  LineReader reader = files.OpenForReading("empty.txt");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_THROW(reader.ReadLine(), FileError);
}

TEST(LineReader, ReadingPastTheLastLineFails) {
  TempFolder folder;
  folder.Write("one.txt", "only\r\n");
  LineFiles files(folder.Path());
  LineReader reader = files.OpenForReading("one.txt");
  EXPECT_EQ(reader.ReadLine(), "only");
  EXPECT_TRUE(reader.AtEnd());
  // Caught by hand because the error's file name is checked: it is the name given at opening and
  // not the full path.
  try {
    reader.ReadLine();
    FAIL() << "read past the end";
  } catch (const FileError& error) {
    EXPECT_EQ(error.File(), "one.txt");
  }
}

// A carriage return ends its line and takes a following line feed with it, even when that is in
// the next block or buffer. So "a\r\r\nb" has one empty line in the middle, and so has "a\n\rb",
// since a line feed takes nothing with it.
TEST(LineReader, EveryLineEndIsTakenAndNoByteChanges) {
  const std::string big(kBuffer - 1, 'x');  // its carriage return is the buffer's last byte
  const std::string full(kBuffer, 'y');     // its line end opens the next buffer
  const std::string block(63, 'b');         // its carriage return ends a 64-byte block
  // The 3 bytes of "a\r\n" and these 2 * kBuffer - 4 put the carriage return at offset 2 * kBuffer
  // - 1, the second buffer's last byte.
  const std::string twoBuffers(2 * kBuffer - 4, 'w');  // after "a\r\n", its line end opens the third
  const struct {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone line feeds", "a\nb\n", {"a", "b"}},
      {"lone carriage returns", "a\rb\r", {"a", "b"}},
      {"no final line end", "a\r\nlast", {"a", "last"}},
      {"one line, no end", "lone", {"lone"}},
      {"a line end alone", "\r\n", {""}},
      {"empty lines of each kind", "\r\n\n\r", {"", "", ""}},
      {"carriage return before crlf", "a\r\r\nb", {"a", "", "b"}},
      {"line feed then carriage return", "a\n\rb", {"a", "", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"crlf split between blocks", block + "\r\n" + block + "\r\nz\r\n", {block, block, "z"}},
      {"crlf split between blocks, no line end in the next", block + "\r\n" + std::string(70, 'c'),
       {block, std::string(70, 'c')}},
      {"crlf split between buffers", big + "\r\nnext\r\n", {big, "next"}},
      {"lone carriage return at the buffer's end", big + "\rnext", {big, "next"}},
      {"carriage return ends the buffer and the file", big + "\r", {big}},
      {"line as long as the buffer", full + "\r\n" + full, {full, full}},
      {"long line across buffers", "a\r\n" + full + "\r\nnext", {"a", full, "next"}},
      {"long line whose carriage return ends the second buffer", "a\r\n" + twoBuffers + "\r\nnext",
       {"a", twoBuffers, "next"}},
      {"long line ended by a lone carriage return at a buffer's end", "a\r\n" + twoBuffers + "\rnext",
       {"a", twoBuffers, "next"}},
      {"long line with no line end", "a\n" + full, {"a", full}},
      {"tabs, blanks, NUL and high bytes", std::string(" \t\0\x80\xff \r\n", 8), {std::string(" \t\0\x80\xff ", 6)}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("f.txt", c.bytes);
    EXPECT_EQ(ReadAllLines(LineFiles(folder.Path()), "f.txt"), c.lines) << c.name;
  }
}

TEST(LineReader, TenMegabyteLineIsReadWhole) {
  std::string huge(10 * 1024 * 1024, '\0');
  // Values run from 14 to 264, and those over 255 wrap to 0 to 8, so 10 and 13 never occur. The
  // odd period of 251 makes a repeated or lost power-of-two block shift the pattern and show.
  for (std::size_t i = 0; i < huge.size(); ++i) huge[i] = static_cast<char>(i % 251 + 14);  // no line end
  for (const std::string& after : {std::string("\r\nend"), std::string()}) {
    TempFolder folder;
    folder.Write("huge.txt", "first\n" + huge + after);
    const Lines lines = ReadAllLines(LineFiles(folder.Path()), "huge.txt");
    // Without text after it the huge line is the last. An ASSERT, because the second line is
    // indexed next.
    ASSERT_EQ(lines.size(), after.empty() ? 2u : 3u);
    EXPECT_EQ(lines[1].size(), huge.size());
    EXPECT_TRUE(lines[1] == huge);
  }
}

// A line that runs over the buffer comes as its head, whether its rest is read or not; one
// that fits in the buffer, however long, and one just as long as a head come whole.
TEST(LineReader, LineOverTheBufferComesAsItsHead) {
  std::string counting(kBuffer + 500, '\0');
  // Values from 32 to 231, so no line end occurs.
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<char>(i % 200 + 32);
  const std::string head = counting.substr(0, kLineHeadSize);
  // With its CR LF this takes kBuffer - 98 bytes, so the next line starts near the buffer's end
  // and must be carried over into the next one.
  const std::string fill(kBuffer - 100, 'f');           // leaves 98 bytes after its CRLF
  const std::string exact(kLineHeadSize, 'e');           // from those 98 bytes into the next buffer
  // One byte over a head is the shortest line that can come cut, and only when it crosses the
  // buffer's end.
  const std::string longer(kLineHeadSize + 1, 'l');
  const std::string inBuffer(kBuffer / 2, 'i');
  const struct {
    const char* name;
    std::string bytes;
    Lines heads;
    std::vector<bool> cut;
    Lines whole;
  } cases[] = {
      {"cut, then lines", "a\r\n" + counting + "\r\nb\rc", {"a", head, "b", "c"}, {false, true, false, false},
       {"a", counting, "b", "c"}},
      {"cut, last line", "a\n" + counting, {"a", head}, {false, true}, {"a", counting}},
      {"a head's length across buffers", fill + "\r\n" + exact + "\r\nz", {fill, exact, "z"}, {false, false, false},
       {fill, exact, "z"}},
      {"a byte more", fill + "\r\n" + longer + "\nz", {fill, longer.substr(0, kLineHeadSize), "z"},
       {false, true, false}, {fill, longer, "z"}},
      {"long but within the buffer", inBuffer + "\r\n", {inBuffer}, {false}, {inBuffer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write("f.txt", c.bytes);
    // The LineFiles is gone after this statement; the reader works without it.
    LineReader reader = LineFiles(folder.Path()).OpenForReading("f.txt");
    Lines heads;
    std::vector<bool> cut;
    while (!reader.AtEnd()) {
      // The rest of a cut line is deliberately not read here, so the next ReadLine has to pass
      // over it by itself. LineCut speaks of the line just read and must be asked before the next
      // one.
      heads.emplace_back(reader.ReadLine());
      cut.push_back(reader.LineCut());
    }
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(ReadAllLines(LineFiles(folder.Path()), "f.txt"), c.whole);
  }
}

// The head stays as it was while the rest goes by, and a whole line has no rest.
TEST(LineReader, RestOfALineComesInPiecesAfterItsHead) {
  TempFolder folder;
  const std::string line(5 * kBuffer, 'r');
  folder.Write("f.txt", "x" + line + "\r\nshort\r\n");
  LineReader reader = LineFiles(folder.Path()).OpenForReading("f.txt");
  // The view is kept without a copy, so the comparison after the rest was read shows that its
  // bytes were not overwritten.
  const std::string_view head = reader.ReadLine();
  ASSERT_TRUE(reader.LineCut());
  std::size_t rest = 0;
  std::size_t pieces = 0;
  reader.ReadRestOfLine([&](std::string_view part) {
    rest += part.size();
    ++pieces;
    EXPECT_LE(part.size(), kBuffer);
    // A piece holds neither the "x" of the head nor any byte of the line end.
    EXPECT_EQ(part.find_first_not_of('r'), std::string_view::npos);
  });
  EXPECT_EQ(head, "x" + line.substr(0, kLineHeadSize - 1));
  // The line is line.size() + 1 bytes long with its "x", and the head has already given
  // kLineHeadSize of them.
  EXPECT_EQ(rest, line.size() + 1 - kLineHeadSize);
  // More than four buffers of text remain after the head, and no piece is larger than a buffer, so
  // at least five pieces are needed.
  EXPECT_GT(pieces, 4u);
  // Once the rest is read the line no longer counts as cut, and the next ReadLine starts at the
  // following line.
  EXPECT_FALSE(reader.LineCut());
  EXPECT_EQ(reader.ReadLine(), "short");
  // The callback must not run even with an empty piece, since callers append or write whatever
  // they get.
  reader.ReadRestOfLine([](std::string_view) { ADD_FAILURE() << "a whole line has no rest"; });
  EXPECT_TRUE(reader.AtEnd());
}

#ifndef _WIN32
// Peak memory of this process so far, in bytes.
std::size_t PeakMemory() {
  // Linux gives ru_maxrss in kilobytes. The value is a high-water mark that never falls, so a
  // difference of two readings shows only growth beyond the highest point reached before.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// A power cut can leave a file of zeros with no line end: reading and copying it costs no
// more memory than a short file.
TEST(LineFiles, EndlessLineIsReadAndCopiedInBoundedMemory) {
  constexpr std::uintmax_t kSize = 256 * 1024 * 1024;
  TempFolder folder;
  folder.Write("zeros.txt", "");
  // Extending the empty file fills it with zero bytes without building them in memory here.
  std::filesystem::resize_file(folder / "zeros.txt", kSize);
  const LineFiles files(folder.Path());
  const std::size_t before = PeakMemory();
  LineReader in = files.OpenForReading("zeros.txt");
  LineWriter out = files.OpenForWriting("copy.txt");
  std::uintmax_t copied = 0;
  while (!in.AtEnd()) {
    // A line that comes in pieces goes out the same way: head, then rest, then one EndLine.
    // WriteLine would put a line end after the head.
    out.WritePart(in.ReadLine());
    in.ReadRestOfLine([&](std::string_view part) {
      copied += part.size();
      out.WritePart(part);
    });
    out.EndLine();
  }
  in.Close();
  out.Commit();
  EXPECT_LT(PeakMemory() - before, std::size_t{16} * 1024 * 1024);
  // Only the rest is counted; the head went out separately.
  EXPECT_EQ(copied, kSize - kLineHeadSize);
  // The input has no line end, but EndLine writes CR LF, hence two bytes more.
  EXPECT_EQ(std::filesystem::file_size(folder / "copy.txt"), kSize + 2);
  // Heads only, because reading the lines whole would build one of 256 MB.
  EXPECT_EQ(ReadAllHeads(files, "copy.txt"), Lines{std::string(kLineHeadSize, '\0')});
}
#endif

// Ending lines with a lone carriage return must cost no more than ending them with a line
// feed: a reader that looks for the line feed first crosses the buffer again for every line.
TEST(LineReader, CarriageReturnLinesReadAsFastAsLineFeedLines) {
  constexpr std::size_t kLines = 2'000'000;
  TempFolder folder;
  std::string lineFeeds(2 * kLines, 'a'), carriageReturns(2 * kLines, 'a');
  // Line ends go to the odd places, so each line is a single "a" and both files have the same size
  // and line count.
  for (std::size_t i = 1; i < 2 * kLines; i += 2) {
    lineFeeds[i] = '\n';
    carriageReturns[i] = '\r';
  }
  folder.Write("lf.txt", lineFeeds);
  folder.Write("cr.txt", carriageReturns);
  const LineFiles files(folder.Path());
  auto fastest = [&](const char* name) {
    auto best = std::chrono::steady_clock::duration::max();
    // The fastest of three runs counts, which leaves out most of the delay other processes cause.
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      LineReader reader = files.OpenForReading(name);
      std::size_t lines = 0;
      for (; !reader.AtEnd(); reader.ReadLine()) ++lines;
      best = std::min(best, std::chrono::steady_clock::now() - start);
      // Equal counts make the times comparable: both files were split into the same lines.
      EXPECT_EQ(lines, kLines);
    }
    return best;
  };
  const auto lf = fastest("lf.txt");
  const auto cr = fastest("cr.txt");
  using Seconds = std::chrono::duration<double>;
  // The fixed 50 ms keeps very short times from failing on noise. With 10 ms for line feeds the
  // limit is 80 ms.
  EXPECT_LT(cr, 3 * lf + std::chrono::milliseconds(50))
      << "line feeds " << Seconds(lf).count() << " s, carriage returns " << Seconds(cr).count() << " s";
}

// Copies in through PassLines where it lets lines pass, and line by line where not.
std::string CopiedInRuns(TempFolder& folder, const std::string& bytes, std::vector<std::string>& stopped,
                         const KeySet& keys = KeySet{"KEY"}) {
  folder.Write("in.txt", bytes);
  LineFiles files(folder.Path());
  LineReader reader = files.OpenForReading("in.txt");
  LineWriter writer = files.OpenForWriting("out.txt");
  while (!reader.AtEnd()) {
    // A run is raw bytes with its CR LFs inside, so it is written as a part with nothing added. It
    // may be empty when the next line is already a stop.
    writer.WritePart(reader.PassLines(keys));
    // The run may have taken the last line, and ReadLine at the end would throw.
    if (reader.AtEnd()) break;
    const std::string_view line = reader.ReadLine();
    // Eight characters tell the lines apart and keep a failure message short.
    stopped.emplace_back(line.substr(0, 8));
    // Writing the line anew turns a lone or missing end into CR LF. The rest of a cut line is not
    // copied, so inputs must have no line that runs over the buffer.
    writer.WriteLine(line);
  }
  writer.Commit();
  return folder.Read("out.txt");
}

// A run can hold only lines that already end in CR LF. In "a\nb\rc\r\nd" just "c" passes, while
// "a", "b" and the unended "d" come through ReadLine. A CR LF split by the buffer's edge stops the
// run as well.
TEST(LineReader, PassedLinesComeInRunsAndStopAtEveryOtherLine) {
  const std::string atBufferEnd(kLineFileBufferSize - 1, 'x');  // its CR ends the buffer
  const struct {
    const char* name;
    std::string bytes;
    std::string copied;
    Lines stopped;  // the lines ReadLine gave
  } cases[] = {
      {"runs around a key", "a\r\nb\r\nKEY=1\r\nc\r\n\r\n", "a\r\nb\r\nKEY=1\r\nc\r\n\r\n", {"KEY=1"}},
      {"lone line ends", "a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n", {"a", "b", "d"}},
      {"CRLF across the buffer's end", atBufferEnd + "\r\nKEY\r\nz\r\n", atBufferEnd + "\r\nKEY\r\nz\r\n",
       {"xxxxxxxx", "KEY"}},
      {"key first and last", "KEY\r\nm\r\nKEY", "KEY\r\nm\r\nKEY\r\n", {"KEY", "KEY"}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    Lines stopped;
    EXPECT_EQ(CopiedInRuns(folder, c.bytes, stopped), c.copied) << c.name;
    EXPECT_EQ(stopped, c.stopped) << c.name;
  }
}

// Files of many short lines, as saved flights are, with lines that carry a key, lines that only
// begin as one does, and a few lone line ends, at every place in the 64-byte blocks the reader
// passes whole.
struct MixedLines {
  std::string bytes;
  Lines lines;          // without their ends
  Lines stops;          // the lines a run of CRLF lines that carry no key stops at
  Lines carriers;       // the lines that carry a key
};

// Builds the bytes and the expected results side by side from a seed, so a failing seed can be run
// again. The size is a lower limit: the last line may go past it.
MixedLines MakeMixedLines(unsigned seed, std::size_t size, bool loneEnds) {
  // Beside the keys stand near misses such as "KEX=" and "[Mains", which share a key's first
  // characters and must not stop a run.
  static const char* const kHeads[] = {"KEY=", "KEX=", "K", "", "[Main]", "[Mains", "[M", "LeftMain=", "xy"};
  std::mt19937 random(seed);
  MixedLines made;
  while (made.bytes.size() < size) {
    std::string line = kHeads[random() % std::size(kHeads)];
    // Up to 69 letters make lines both shorter and longer than a 64-byte block. Being lower case,
    // they cannot complete a key after "K" or "[M".
    line.append(random() % 70, static_cast<char>('a' + random() % 26));
    // A lone CR before an empty line would make a CRLF of it.
    if (line.empty() && made.bytes.ends_with('\r')) line = "z";
    // With lone ends on, about one line in twelve ends in a line feed and one in twelve in a
    // carriage return.
    const auto endKind = loneEnds ? random() % 12 : 0;
    const char* end = endKind == 1 ? "\n" : endKind == 2 ? "\r" : "\r\n";
    // These must stay the same keys as in the test's KeySet, or the expected stops are wrong.
    const bool carries = line.starts_with("KEY") || line.starts_with("[Main]");
    if (carries) made.carriers.push_back(line);
    // A line with a lone end stops a run even without a key, because its raw bytes cannot be
    // copied as they are.
    if (carries || endKind == 1 || endKind == 2) made.stops.push_back(line);
    made.bytes += line + end;
    made.lines.push_back(line);
  }
  return made;
}

std::string WithCrLf(const Lines& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

// Each input goes through both ways of passing lines. PassLines gives the bytes back and stops at
// lone ends; SkipLines only moves on, so it can also cross lines with lone ends.
TEST(LineReader, LinesPassedBlockByBlockAreThoseALineByLineTestPasses) {
  const KeySet keys{"KEY", "[Main]"};
  for (unsigned seed = 1; seed <= 24; ++seed) {
    for (const bool loneEnds : {false, true}) {
      // Within one buffer every stop is known; past it a run also stops at the buffer's edge.
      for (const std::size_t size : {std::size_t{60'000}, std::size_t{300'000}}) {
        const MixedLines made = MakeMixedLines(seed, size, loneEnds);
        TempFolder folder;
        Lines stopped;
        // Wherever the runs stop, the copy must be complete and have CR LF throughout.
        EXPECT_EQ(CopiedInRuns(folder, made.bytes, stopped, keys), WithCrLf(made.lines)) << seed;
        if (size < kBuffer) {
          Lines heads;
          // Shortened as CopiedInRuns shortens the lines it records.
          for (const std::string& line : made.stops) heads.push_back(line.substr(0, 8));
          EXPECT_EQ(stopped, heads) << seed;
        }

        // CopiedInRuns left in.txt in this folder, so it has to run first.
        LineReader reader = LineFiles(folder.Path()).OpenForReading("in.txt");
        Lines seen;
        while (!reader.AtEnd()) {
          reader.SkipLines(keys);
          if (reader.AtEnd()) break;
          const std::string line(reader.ReadLine());
          // Past one buffer, a stop at its edge may be a line without a key, which is left out.
          // Within one buffer nothing is left out, so a needless stop fails the comparison. The
          // optional counts as true even for key 0.
          if (keys.FirstCarried(line) || size < kBuffer) seen.push_back(line);
        }
        EXPECT_EQ(seen, made.carriers) << seed << (loneEnds ? " with lone line ends" : "");
      }
    }
  }
}

TEST(LineReader, MissingFileOrFolderIsAFileError) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  LineFiles files(folder.Path());
  // A folder, a folder with a trailing backslash and the empty name fail just as a missing file
  // does.
  for (const char* name : {"missing.txt", "nowhere\\missing.txt", "sub", "sub\\", ""}) {
    try {
      files.OpenForReading(name);
      // ADD_FAILURE does not return, so the remaining names are still tried.
      ADD_FAILURE() << '"' << name << "\" opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.File(), name);
    }
  }
}

// The system would stop at the NUL and open "secret.txt" in place of the name given.
TEST(LineFiles, NameWithNulIsRefused) {
  TempFolder folder;
  folder.Write("secret.txt", "x\r\n");
  LineFiles files(folder.Path());
  // The length is 10 for "secret.txt", 1 for the NUL and 12 for the rest. Without it the string
  // would end at the NUL.
  const std::string name("secret.txt\0veltrana.FLT", 23);
  EXPECT_THROW(files.OpenForReading(name), FileError);
  EXPECT_THROW(files.OpenForWriting(name), FileError);
  EXPECT_EQ(folder.Read("secret.txt"), "x\r\n");
}

TEST(LineReader, UseAfterCloseFails) {
  TempFolder folder;
  folder.Write("two.txt", "a\r\nb\r\n");
  LineReader reader = LineFiles(folder.Path()).OpenForReading("two.txt");
  // One line is left unread, so the errors below come from closing and not from the end of the
  // file.
  EXPECT_EQ(reader.ReadLine(), "a");
  reader.Close();
  EXPECT_THROW(reader.AtEnd(), FileError);
  EXPECT_THROW(reader.ReadLine(), FileError);
}

TEST(LineWriter, LinesComeBackInOrderWithEveryByte) {
  Lines lines{"", "plain", "  blanks kept  ", std::string(1, '\0')};
  std::string everyByte;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') everyByte += static_cast<char>(b);
  lines.push_back(everyByte);
  // Three buffers long, so the writer cannot hold the line in one buffer.
  lines.push_back(std::string(3 * kBuffer, '\xe9'));
  lines.push_back("last");

  TempFolder folder;
  LineFiles files(folder.Path());
  LineWriter writer = files.OpenForWriting("out.txt");
  for (const auto& line : lines) writer.WriteLine(line);
  writer.Commit();
  // The raw bytes are checked before reading back, which alone would not tell CR LF from another
  // line end.
  EXPECT_EQ(folder.Read("out.txt"), CrLf(lines));
  EXPECT_EQ(ReadAllLines(files, "out.txt"), lines);
}

TEST(LineWriter, PartsAreJoinedWithNothingBetween) {
  TempFolder folder;
  LineFiles files(folder.Path());
  LineWriter writer = files.OpenForWriting("out.txt");
  // An empty part adds nothing, and a list without parts still writes an empty line.
  writer.WriteLine({"Title=", "", "My Plan", " x"});
  writer.WriteLine({});
  writer.Commit();
  EXPECT_EQ(folder.Read("out.txt"), "Title=My Plan x\r\n\r\n");
}

TEST(LineWriter, CreatesOrReplacesNeverAppends) {
  TempFolder folder;
  LineFiles files(folder.Path());
  // The longer text comes first, so any of it left behind the shorter one would show.
  for (const char* text : {"a much longer first text", "short"}) {
    LineWriter writer = files.OpenForWriting("out.txt");
    writer.WriteLine(text);
    writer.Commit();
    EXPECT_EQ(folder.Read("out.txt"), std::string(text) + "\r\n");
  }
  // A commit without any line still creates the file, with no bytes in it.
  LineFiles(folder.Path()).OpenForWriting("empty.txt").Commit();
  EXPECT_EQ(folder.Read("empty.txt"), "");
}

TEST(LineWriter, WithoutCommitTheTargetIsUntouchedAndNothingIsLeftBehind) {
  TempFolder folder;
  folder.Write("kept.txt", "old\r\n");
  LineFiles files(folder.Path());
  {
    // Both writers end with this block uncommitted, one over an existing file and one over a new
    // name. Their destructors must remove whatever they had begun.
    LineWriter kept = files.OpenForWriting("kept.txt");
    kept.WriteLine("new");
    LineWriter fresh = files.OpenForWriting("fresh.txt");
    fresh.WriteLine("new");
  }
  EXPECT_EQ(folder.Read("kept.txt"), "old\r\n");
  EXPECT_EQ(FileNames(folder.Path()), (Lines{"kept.txt"}));
}

TEST(LineWriter, AssigningOverAnUncommittedWriterLeavesNothingBehind) {
  TempFolder folder;
  LineFiles files(folder.Path());
  LineWriter writer = files.OpenForWriting("first.txt");
  // The assignment drops the first writer, which must clean up its unfinished file just as its
  // destructor would.
  writer = files.OpenForWriting("second.txt");
  writer.WriteLine("x");
  writer.Commit();
  EXPECT_EQ(FileNames(folder.Path()), (Lines{"second.txt"}));
}

TEST(LineWriter, UseAfterCommitFails) {
  TempFolder folder;
  LineWriter writer = LineFiles(folder.Path()).OpenForWriting("out.txt");
  // Commit ends the writer's use: a later line or a second Commit throws and leaves the file as
  // committed.
  writer.Commit();
  EXPECT_THROW(writer.WriteLine("late"), FileError);
  EXPECT_THROW(writer.Commit(), FileError);
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST(LineWriter, ReadOnlyTargetIsRefused) {
  TempFolder folder;
  folder.Write("locked.txt", "old\r\n");
  // This sets exactly these bits, so nobody may write the file.
  std::filesystem::permissions(folder / "locked.txt", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read);
  // The refusal comes at opening, before any line is written. On POSIX systems a rename needs
  // write access to the folder and not to the file, so it would not stop the replacement by
  // itself.
  EXPECT_THROW(LineFiles(folder.Path()).OpenForWriting("locked.txt"), FileError);
  EXPECT_EQ(folder.Read("locked.txt"), "old\r\n");
  EXPECT_EQ(FileNames(folder.Path()), (Lines{"locked.txt"}));
}

TEST(LineWriter, ReplacedFileKeepsItsPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps a read-only flag alone, whose refusal is tested above";
#endif
  TempFolder folder;
  folder.Write("plan.pln", "old\r\n");
  const auto perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                     std::filesystem::perms::group_read;
  std::filesystem::permissions(folder / "plan.pln", perms);
  LineWriter writer = LineFiles(folder.Path()).OpenForWriting("plan.pln");
  // The commit renames a new file over the old one, so the old permissions have to be carried over
  // to it.
  writer.Commit();
  EXPECT_EQ(std::filesystem::status(folder / "plan.pln").permissions(), perms);
}

TEST(LineWriter, MissingFolderOrAFolderAsTargetIsAFileError) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  LineFiles files(folder.Path());
  EXPECT_THROW(files.OpenForWriting("nowhere\\out.txt"), FileError);
  EXPECT_THROW(files.OpenForWriting("sub"), FileError);
  // Opening must not create the missing folder, and the refused folder target must get no file
  // inside it.
  EXPECT_FALSE(folder.Exists("nowhere"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));
}

// One call of the hook. Equality lets whole lists be compared, and PrintTo shows the step's number
// and the file when they differ.
struct Call {
  FileStep step;
  std::string file;
  friend bool operator==(const Call&, const Call&) = default;
  friend void PrintTo(const Call& call, std::ostream* out) {
    *out << static_cast<int>(call.step) << ':' << call.file;
  }
};

// A step is a buffer read or written, not a line: the two lines each way are one step.
TEST(FaultHook, IsCalledBeforeEveryStep) {
  TempFolder folder;
  folder.Write("in.txt", "a\r\nb\r\n");
  LineFiles files(folder.Path());
  std::vector<Call> calls;
  // Set before the files are opened, so that the opening steps are recorded too.
  files.SetFaultHook([&](FileStep step, const std::string& file) { calls.push_back({step, file}); });

  LineReader reader = files.OpenForReading("in.txt");
  while (!reader.AtEnd()) reader.ReadLine();
  LineWriter writer = files.OpenForWriting("out.txt");
  writer.WriteLine("x");
  writer.WriteLine("y");
  writer.Commit();

  // Both written lines wait in the buffer until Commit, which writes, flushes and renames in that
  // order. The rename comes last, so the target changes only once its new content is complete.
  // Finding the end of the small input takes no second Read.
  const std::vector<Call> expected{
      {FileStep::OpenForReading, "in.txt"}, {FileStep::Read, "in.txt"},   {FileStep::OpenForWriting, "out.txt"},
      {FileStep::Write, "out.txt"},          {FileStep::Flush, "out.txt"}, {FileStep::Rename, "out.txt"},
  };
  EXPECT_EQ(calls, expected);
}

TEST(FaultHook, AFailedWriteStepLeavesTheTargetAsItWas) {
  for (FileStep failing : {FileStep::OpenForWriting, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    TempFolder folder;
    folder.Write("out.txt", "old\r\n");
    LineFiles files(folder.Path());
    // A throw from the hook stands for the failure of the step about to happen.
    files.SetFaultHook([failing](FileStep step, const std::string& file) {
      if (step == failing) throw FileError(file, "made to fail");
    });
    // Opening, writing and committing stand in one statement, because the failing step decides
    // which of them throws. The writer is destroyed as the error leaves the block, so the checks
    // below see the folder after its cleanup.
    EXPECT_THROW(
        {
          LineWriter writer = files.OpenForWriting("out.txt");
          writer.WriteLine("new");
          writer.Commit();
        },
        FileError)
        << static_cast<int>(failing);
    EXPECT_EQ(folder.Read("out.txt"), "old\r\n") << static_cast<int>(failing);
    EXPECT_EQ(FileNames(folder.Path()), (Lines{"out.txt"})) << static_cast<int>(failing);
  }
}

TEST(FaultHook, OpenFilesOutliveTheirLineFiles) {
  TempFolder folder;
  folder.Write("in.txt", "a\r\n");
  // The hook keeps a reference to this list and is still called by the reader and writer, so the
  // list is declared before them and outlives them.
  std::vector<FileStep> steps;
  auto [reader, writer] = [&] {
    LineFiles files(folder.Path());
    files.SetFaultHook([&](FileStep step, const std::string&) { steps.push_back(step); });
    LineReader opened = files.OpenForReading("in.txt");
    // Both files leave the lambda while their LineFiles ends with it, and the hook must go on
    // working for them.
    return std::pair(std::move(opened), files.OpenForWriting("out.txt"));
  }();
  EXPECT_EQ(reader.ReadLine(), "a");
  writer.WriteLine("b");
  writer.Commit();
  // The first Read follows both openings: opening a file reads nothing, the first ReadLine does.
  EXPECT_EQ(steps, (std::vector<FileStep>{FileStep::OpenForReading, FileStep::OpenForWriting, FileStep::Read,
                                          FileStep::Write, FileStep::Flush, FileStep::Rename}));
}

// Files over a buffer take a step for each: the second fails after the first buffer's lines.
TEST(FaultHook, CanFailTheNthBufferReadOrWritten) {
  TempFolder folder;
  const std::string line(99, 'x');
  // A line takes 101 bytes with its CR LF. The division rounds down, so a line may lie across the
  // buffer's edge.
  const std::size_t linesPerBuffer = kLineFileBufferSize / (line.size() + 2);
  std::string bytes;
  for (std::size_t i = 0; i < 3 * linesPerBuffer; ++i) bytes += line + "\r\n";
  folder.Write("in.txt", bytes);
  LineFiles files(folder.Path());
  for (FileStep failing : {FileStep::Read, FileStep::Write}) {
    int steps = 0;
    files.SetFaultHook([&](FileStep step, const std::string& file) {
      // The count goes up only at the chosen step, and its second occurrence fails.
      if (step == failing && ++steps == 2) throw FileError(file, "made to fail");
    });
    LineReader reader = files.OpenForReading("in.txt");
    LineWriter writer = files.OpenForWriting("out.txt");
    std::size_t copied = 0;
    EXPECT_THROW(
        for (;; ++copied) writer.WriteLine(reader.ReadLine()), FileError);
    // The first buffer's lines must have gone through. One fewer is allowed for the line that
    // crosses the edge.
    EXPECT_GE(copied, linesPerBuffer - 1) << static_cast<int>(failing);
    EXPECT_LE(copied, 2 * linesPerBuffer) << static_cast<int>(failing);
    EXPECT_EQ(steps, 2) << static_cast<int>(failing);
  }
  // Neither pass reached a Commit, so no target was ever created.
  EXPECT_FALSE(folder.Exists("out.txt"));
}

}  // namespace
}  // namespace kestrune::flightfiles
