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

// What resolving asks of a case-telling file system, one folder at a time, so that no question
// repeats the path walked so far.
class FolderLookups {
 public:
  virtual ~FolderLookups() = default;
  // Whether path exists as spelt.
  virtual bool Exists(const std::filesystem::path& path) = 0;
  // Opens folder as the one asked about; false when it is no folder.
  virtual bool Open(const std::filesystem::path& folder) = 0;
  // Whether the open folder holds an entry named exactly name.
  virtual bool Holds(const std::string& name) = 0;
  // The names of the open folder's entries.
  virtual std::vector<std::string> Names() = 0;
  // Makes the open folder's entry name the one asked about; false when it is no folder.
  virtual bool Enter(const std::string& name) = 0;
};

// The real file system's (directory handles where the system has them).
std::unique_ptr<FolderLookups> SystemFolderLookups();

// ResolvePath asking lookups.
std::filesystem::path ResolvePath(std::string_view name, const std::filesystem::path& workingFolder,
                                  FolderLookups& lookups);

// A plan name from the saved flight names files below the two folders only: nothing absolute,
// no drive, no ".." (nor a component of dots and blanks that Windows reads as ".."), no NUL, and
// no component that Windows takes for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
bool IsSafePlanName(std::string_view planName);

}  // namespace kestrune::flightfiles
