// The plan-name refusal: a name that is absolute, has a drive, steps up or names a Windows
// device is refused; a plain name is accepted; and every file an accepted name addresses
// resolves inside the working folder or the saved-flight folder.
#include <array>
#include <filesystem>
#include <string>

#include "flightfiles/paths.h"
#include "fuzz_support.h"

namespace {

using namespace kestrune;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Windows reads "CON", "con.txt", "Com1 .x" and "NUL..." all as the device.
bool IsDeviceName(std::string_view component) {
  std::string base(component.substr(0, component.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = Upper(c);
  static constexpr std::array<std::string_view, 4> kPlain{"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain)
    if (base == device) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

// Windows drops the trailing blanks of a component: ".. " steps up like "..".
bool StepsUp(std::string_view component) {
  while (!component.empty() && component.back() == ' ') component.remove_suffix(1);
  return component == "..";
}

bool MustBeRefused(std::string_view name) {
  if (name.empty()) return false;
  if (IsSeparator(name.front())) return true;                              // absolute
  if (name.size() >= 2 && name[1] == ':') return true;                     // a drive
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.size(), [&] {
      std::size_t i = start;
      while (i < name.size() && !IsSeparator(name[i])) ++i;
      return i;
    }());
    const std::string_view component = name.substr(start, end - start);
    if (StepsUp(component) || IsDeviceName(component)) return true;
    start = end + 1;
  }
  return false;
}

// Letters, digits, "_", "-" and inner blanks only: nothing that any rule could refuse.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == ' ';
    if (!plain) return false;
  }
  return !IsDeviceName(name);
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path normal = path.lexically_normal();
  const std::filesystem::path relative = normal.lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::TheScratch();
  const std::filesystem::path& working = scratch.folder.Path();
  const std::filesystem::path savedFolder = scratch.folder / "Flight Simulator Files";
  static const bool prepared = [&] {
    std::filesystem::create_directories(savedFolder);
    std::filesystem::create_directories(scratch.folder / "lib");
    return true;
  }();
  (void)prepared;

  const std::string_view name = fuzz::Bytes(data, size);
  const bool accepted = flightfiles::IsSafePlanName(name);
  if (MustBeRefused(name)) fuzz::Expect(!accepted, "a name that leaves the folders or names a device is refused");
  if (IsPlainName(name)) fuzz::Expect(accepted, "a plain name is accepted");
  if (!accepted) return 0;

  const std::string plan(name);
  const std::string inSavedFolder[] = {scratch.savedFlightFolder + plan + ".pln"};
  const std::string inWorkingFolder[] = {plan + ".flt", plan + ".pln", "lib\\" + plan + ".abl"};
  for (const std::string& file : inSavedFolder)
    fuzz::Expect(Inside(flightfiles::ResolvePath(file, working), savedFolder), "the plan inside the saved-flight folder");
  for (const std::string& file : inWorkingFolder)
    fuzz::Expect(Inside(flightfiles::ResolvePath(file, working), working), "each output inside the working folder");
  return 0;
}
