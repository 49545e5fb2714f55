// Windows-style paths as the program writes them ("lib\veltrana.abl", a folder ending in "\")
// turned into real ones.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::flightfiles {

// "\" separates folders on every platform. A relative path resolves against workingFolder.
// Where the file system tells case apart, a component that does not exist as spelt matches an
// existing one that differs only in ASCII letter case; one that matches nothing stays as spelt,
// and so does everything below it. Without drives, a drive's root ("C:\") is the root "/".
// Time and the bytes handed to the system grow with the path's length, not with its square.
std::filesystem::path ResolvePath(std::string_view name,
                                  const std::filesystem::path& workingFolder);

// A resolved path and what the system said of it on the way, so that no caller asks again.
struct ResolvedPath {
  std::filesystem::path path;
  // Links not followed; not_found when nothing is there, none when it was not asked (where
  // the system matches case itself, a name with a NUL, which no system call takes, a last
  // component of dots).
  std::filesystem::file_status status;
};

ResolvedPath ResolveWithStatus(std::string_view name, const std::filesystem::path& workingFolder);

// What resolving asks of a case-telling file system, one folder at a time, so that no question
// repeats the path walked so far.
class FolderLookups {
 public:
  virtual ~FolderLookups() = default;
  // What path reaches as spelt, links not followed; not_found when nothing.
  virtual std::filesystem::file_status StatusOf(const std::filesystem::path& path) = 0;
  // Opens folder as the one asked about; false when it is no folder.
  virtual bool Open(const std::filesystem::path& folder) = 0;
  // What the open folder's entry named exactly name is, links not followed; not_found when none.
  virtual std::filesystem::file_status StatusIn(const std::string& name) = 0;
  // The names of the open folder's entries.
  virtual std::vector<std::string> Names() = 0;
  // Makes the open folder's entry name the one asked about; false when it is no folder.
  virtual bool Enter(const std::string& name) = 0;
};

// The real file system's (directory handles where the system has them).
std::unique_ptr<FolderLookups> SystemFolderLookups();

// ResolveWithStatus asking lookups.
ResolvedPath ResolveWithStatus(std::string_view name, const std::filesystem::path& workingFolder,
                               FolderLookups& lookups);
inline std::filesystem::path ResolvePath(std::string_view name,
                                         const std::filesystem::path& workingFolder,
                                         FolderLookups& lookups) {
  return ResolveWithStatus(name, workingFolder, lookups).path;
}

// A plan name from the saved flight names files below the two folders only: nothing absolute,
// no drive, no ".." (nor a component of dots and blanks that Windows reads as ".."), no NUL, and
// no component that Windows takes for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
bool IsSafePlanName(std::string_view planName);

}  // namespace kestrune::flightfiles
