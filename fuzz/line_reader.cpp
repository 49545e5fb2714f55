// The line reader against the plainest splitter: the same lines, in order, whatever the bytes,
// also where a line runs over the reader's buffer (the first two bytes move the input so far in).
#include <string>
#include <vector>

#include "flightfiles/line_files.h"
#include "fuzz_support.h"
#include "split_lines.h"

namespace {

constexpr std::size_t kReaderBuffer = kestrune::flightfiles::kLineFileBufferSize;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const flightfiles::LineFiles& files = fuzz::TheScratch().files;

  // Kept from one input to the next: a fresh 64 KB string and its copies on every input would
  // cost more than the reader they check.
  static std::string bytes;
  static std::vector<std::string_view> expected;
  static std::string line;
  bytes.clear();
  std::string_view input = fuzz::Bytes(data, size);
  if (input.size() >= 2 && (input.front() & 7) == 1) {
    // A first line that ends just before, at or after the buffer's end, as the second byte
    // sets. One input in eight: such an input costs several short ones.
    const std::size_t shift = static_cast<unsigned char>(input[1]);
    bytes.assign(kReaderBuffer - 64 + shift, 'x');
    input.remove_prefix(2);
  }
  bytes.append(input);
  fuzz::TheScratch().Write("lines.txt", bytes);

  fuzz::SplitLinesInto(bytes, expected);
  flightfiles::LineReader reader = files.OpenForReading("lines.txt");
  std::size_t count = 0;
  while (!reader.AtEnd()) {
    line.assign(reader.ReadLine());
    reader.ReadRestOfLine([](std::string_view part) { line.append(part); });
    fuzz::Expect(count < expected.size(), "no more lines than the bytes hold");
    fuzz::Expect(line == expected[count], "each line as the bytes hold it");
    ++count;
  }
  fuzz::Expect(count == expected.size(), "every line read");
  bool failed = false;
  try {
    reader.ReadLine();
  } catch (const flightfiles::FileError&) {
    failed = true;
  }
  fuzz::Expect(failed, "reading at the end fails");
  return 0;
}
