#include "paths.h"

#include <algorithm>
#include <string>
#include <system_error>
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

// The entry of folder named like component, found without regard to case.
std::filesystem::path MatchComponent(const std::filesystem::path& folder, std::string_view component) {
  std::filesystem::path exact = folder / platform::PathFromBytes(component);
  std::error_code ec;
  if (!platform::kCaseSensitiveNames || component == "." || component == ".." ||
      std::filesystem::exists(exact, ec)) {
    return exact;
  }
  std::vector<std::filesystem::path> matches;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualIgnoringCase(it->path().filename().string(), component)) matches.push_back(it->path());
  }
  if (matches.empty()) return exact;
  return *std::min_element(matches.begin(), matches.end());  // the same choice every time
}

// Windows drops the dots and blanks that end a name: ".. " there is "..".
bool StepsUp(std::string_view component) {
  return std::count(component.begin(), component.end(), '.') >= 2 &&
         component.find_first_not_of(". ") == std::string_view::npos;
}

}  // namespace

std::filesystem::path ResolvePath(std::string_view name, const std::filesystem::path& workingFolder) {
  std::filesystem::path base = workingFolder;
  std::string_view rest = name;
  if (HasDrive(rest)) {
#ifdef _WIN32
    base = platform::PathFromBytes(std::string(rest.substr(0, 2)) + "\\");
#else
    base = "/";
#endif
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    base = workingFolder.root_path();
    if (base.empty()) base = "/";
  }
  for (std::string_view component : Components(rest)) base = MatchComponent(base, component);
  return base;
}

bool IsSafePlanName(std::string_view planName) {
  if (!planName.empty() && IsSeparator(planName.front())) return false;
  if (planName.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
  const auto parts = Components(planName);
  return std::none_of(parts.begin(), parts.end(), StepsUp);
}

}  // namespace kestrune::flightfiles
