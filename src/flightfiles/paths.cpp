#include "paths.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform_files.h"

namespace kestrune::flightfiles {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// The folder a name starts from, and the part of the name below it.
struct Start {
  std::filesystem::path folder;
  std::string_view rest;
};

Start StartOf(std::string_view name, const std::filesystem::path& workingFolder) {
  if (HasDrive(name)) {
#ifdef _WIN32
    return {platform::PathFromBytes(std::string(name.substr(0, 2)) + "\\"), name.substr(2)};
#else
    return {"/", name.substr(2)};
#endif
  }
  if (!name.empty() && IsSeparator(name.front())) {
    std::filesystem::path root = workingFolder.root_path();
    return {root.empty() ? std::filesystem::path("/") : root, name};
  }
  return {workingFolder, name};
}

// Components appended as bytes to one string, made a path once at the end: a path built by "/"
// per component would copy the whole path each time.
class PathBuilder {
 public:
  explicit PathBuilder(const std::filesystem::path& folder) : folder_(folder) {}
  void Append(std::string_view component) {
    if (!below_.empty()) below_ += kSeparator;
    below_ += component;
  }
  std::filesystem::path Path() && {
    std::filesystem::path::string_type text = folder_.native();
    if (!below_.empty()) {
      if (!text.empty() && text.back() != std::filesystem::path::preferred_separator)
        text += std::filesystem::path::preferred_separator;
      text += platform::PathFromBytes(below_).native();
    }
    return std::filesystem::path(std::move(text));
  }

 private:
  static constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
  const std::filesystem::path& folder_;
  std::string below_;
};

std::filesystem::path AsSpelt(const Start& start, const std::vector<std::string_view>& parts) {
  PathBuilder path(start.folder);
  for (std::string_view part : parts) path.Append(part);
  return std::move(path).Path();
}

// The open folder's entry named like component without regard to case; the same one every time.
std::optional<std::string> OtherCase(FolderLookups& lookups, std::string_view component) {
  std::optional<std::string> best;
  for (std::string& name : lookups.Names()) {
    if (EqualIgnoringCase(name, component) && (!best || name < *best)) best = std::move(name);
  }
  return best;
}

// Windows drops the dots and blanks that end a name: ".. " there is "..".
bool StepsUp(std::string_view component) {
  return std::count(component.begin(), component.end(), '.') >= 2 &&
         component.find_first_not_of(". ") == std::string_view::npos;
}

bool IsDeviceNumber(char c) {
  // The code page's superscript one, two and three count as digits there too.
  constexpr std::array<char, 3> kSuperscripts = {'\xB9', '\xB2', '\xB3'};
  return (c >= '1' && c <= '9') ||
         std::find(kSuperscripts.begin(), kSuperscripts.end(), c) != kSuperscripts.end();
}

// Windows opens a device for such a name in any folder, whatever follows its first dot and
// with the blanks before that dot dropped: "nul", "Com1.pln", "CON .txt", "aux...".
bool NamesADevice(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
  constexpr std::array<std::string_view, 2> kNumberedDevices = {"com", "lpt"};
  const auto named = [&base](std::string_view device) { return EqualIgnoringCase(base.substr(0, 3), device); };
  if (base.size() == 3) return std::any_of(kDevices.begin(), kDevices.end(), named);
  return base.size() == 4 && IsDeviceNumber(base[3]) &&
         std::any_of(kNumberedDevices.begin(), kNumberedDevices.end(), named);
}

}  // namespace

ResolvedPath ResolveWithStatus(std::string_view name, const std::filesystem::path& workingFolder,
                               FolderLookups& lookups) {
  const Start start = StartOf(name, workingFolder);
  const std::vector<std::string_view> parts = Components(start.rest);
  std::filesystem::path spelt = AsSpelt(start, parts);
  // No system name holds a NUL: the system would be asked about another file.
  if (name.find('\0') != std::string_view::npos) return {std::move(spelt), {}};
  // The usual case in one question; the walk below asks one component at a time.
  if (const auto status = lookups.StatusOf(spelt); parts.empty() || std::filesystem::exists(status))
    return {std::move(spelt), status};
  PathBuilder path(start.folder);
  bool walking = lookups.Open(start.folder);
  std::filesystem::file_status last(std::filesystem::file_type::not_found);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string found(parts[i]);
    const bool isLast = i + 1 == parts.size();
    if (walking && found != "." && found != "..") {
      std::filesystem::file_status status = lookups.StatusIn(found);
      if (status.type() == std::filesystem::file_type::not_found) {
        std::optional<std::string> other = OtherCase(lookups, found);
        walking = other.has_value();  // below a missing folder nothing exists
        if (other) {
          found = std::move(*other);
          if (isLast) status = lookups.StatusIn(found);
        }
      }
      if (isLast) last = status;
    } else if (walking && isLast) {
      last = {};
    }
    path.Append(found);
    if (walking && !isLast) walking = lookups.Enter(found);
  }
  return {std::move(path).Path(), last};
}

ResolvedPath ResolveWithStatus(std::string_view name, const std::filesystem::path& workingFolder) {
  if constexpr (!platform::kCaseSensitiveNames) {
    return {ResolvePath(name, workingFolder), {}};
  } else {
    return ResolveWithStatus(name, workingFolder, *SystemFolderLookups());
  }
}

std::filesystem::path ResolvePath(std::string_view name, const std::filesystem::path& workingFolder) {
  if constexpr (!platform::kCaseSensitiveNames) {
    const Start start = StartOf(name, workingFolder);
    return AsSpelt(start, Components(start.rest));
  } else {
    return ResolvePath(name, workingFolder, *SystemFolderLookups());
  }
}

bool IsSafePlanName(std::string_view planName) {
  if (!planName.empty() && IsSeparator(planName.front())) return false;
  if (planName.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
  const auto parts = Components(planName);
  return std::none_of(parts.begin(), parts.end(),
                      [](std::string_view part) { return StepsUp(part) || NamesADevice(part); });
}

}  // namespace kestrune::flightfiles
