// Windows-style paths as the program writes them ("lib\veltrana.abl", a folder ending in "\")
// turned into real ones.
#pragma once

#include <filesystem>
#include <string_view>

namespace kestrune::flightfiles {

// "\" separates folders on every platform. A relative path resolves against workingFolder.
// Where the file system tells case apart, a component that does not exist as spelt matches an
// existing one that differs only in ASCII letter case; one that matches nothing stays as spelt.
// Without drives, a drive's root ("C:\") is the root "/".
std::filesystem::path ResolvePath(std::string_view name,
                                  const std::filesystem::path& workingFolder);

// A plan name from the saved flight names files below the two folders only: nothing absolute,
// no drive, no ".." (nor a component of dots and blanks that Windows reads as ".."), no NUL.
bool IsSafePlanName(std::string_view planName);

}  // namespace kestrune::flightfiles
