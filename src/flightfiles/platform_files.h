// The few file operations that differ between platforms.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune::flightfiles::platform {

// A name as the program holds it, bytes in the user's code page, as this system's path. The
// standard library's narrow conversion on Windows does not follow the code page.
std::filesystem::path PathFromBytes(std::string_view bytes);
// nullptr on failure, with errno's text in error.
std::FILE* OpenForReading(const std::filesystem::path& path, std::string& error);
// Creates a new file; fails when it exists.
std::FILE* CreateNew(const std::filesystem::path& path, std::string& error);
// Flushes the C library's buffer and the system's to the disk.
bool FlushToDisk(std::FILE* file, std::string& error);
// Renames source over target in one step, replacing it.
bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::string& error);
// On a file system that tells letter case apart (where case-insensitive lookup is ours to do).
constexpr bool kCaseSensitiveNames =
#ifdef _WIN32
    false;
#else
    true;
#endif

}  // namespace kestrune::flightfiles::platform
