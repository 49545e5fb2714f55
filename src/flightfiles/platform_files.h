// The few file operations that differ between platforms.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune::flightfiles::platform {

// A name as the program holds it, bytes in the user's code page, as this system's path. The
// standard library's narrow conversion on Windows does not follow the code page.
std::filesystem::path PathFromBytes(std::string_view bytes);
// What shows that a file changed: its size and its modification time.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modified = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// nullptr on failure, with errno's text in error. Opens a regular file only, and never waits
// on what the name reaches (a FIFO without a writer, a device); stamp is the opened file's.
std::FILE* OpenForReading(const std::filesystem::path& path, FileStamp& stamp, std::string& error);
// none on failure, with the reason in error.
std::optional<FileStamp> StampOf(const std::filesystem::path& path, std::string& error);
// What tells one existing file from another, links followed.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// none when nothing can be found there.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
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
