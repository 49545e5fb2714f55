/*
 * Carries out file work for two platforms, with the Windows bodies built on C runtime descriptors
 * and Win32 calls and the others on POSIX calls. Failures come back as a null, empty or false
 * result, never as a stream half opened, and the operations that take an error string put the
 * reason there. The stamp given at opening is made the same way as the one StampOf gives later,
 * through StampOf itself on Windows and through StampFrom elsewhere, so comparing the two shows
 * whether the file changed.
 */
#include "platform_files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef ReplaceFile  // windows.h's macro for ReplaceFileA/W would rename ours
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrune::flightfiles::platform {
namespace {

// Reads errno, so it has to run before any further call, such as closing the descriptor, can
// overwrite it.
std::string LastError() { return std::strerror(errno); }

constexpr const char* kNotRegular = "it is not a regular file";

#ifdef _WIN32
// Win32 calls leave their code in GetLastError rather than errno; on Windows the system category
// knows the texts for those codes.
std::string SystemError(DWORD code) {
  return std::system_category().message(static_cast<int>(code));
}
#endif

}  // namespace

#ifdef _WIN32

// Converts in two calls: the first has no output buffer and only returns the number of wide
// characters, the second fills a string of that size. As the length is passed explicitly, no
// closing NUL is counted.
std::filesystem::path PathFromBytes(std::string_view bytes) {
  // MultiByteToWideChar treats a length of 0 as an error, so an empty name is answered before it.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring name(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, name.data(), wide);
  return std::filesystem::path(std::move(name));
}

// The descriptor is ours to close until _fdopen succeeds; from then on it belongs to the stream,
// and the caller's fclose closes both. stamp is written only on success.
std::FILE* OpenForReading(const std::filesystem::path& path, FileStamp& stamp, std::string& error) {
  const int descriptor = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    error = LastError();
    return nullptr;
  }
  // A device or a pipe would be read as a stream that may never end.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    error = kNotRegular;
    _close(descriptor);
    return nullptr;
  }
  // When StampOf fails it has already set error, so only a failing _fdopen needs its text taken
  // below.
  const std::optional<FileStamp> opened = StampOf(path, error);
  std::FILE* file = opened ? _fdopen(descriptor, "rb") : nullptr;
  if (opened && !file) error = LastError();
  if (!file) _close(descriptor);
  if (file) stamp = *opened;
  return file;
}

// _O_CREAT together with _O_EXCL makes the check and the creation one step: an existing file makes
// the open fail and keeps its contents.
std::FILE* CreateNew(const std::filesystem::path& path, std::string& error) {
  // msvcrt's fopen knows no "x": open exclusively, then wrap the descriptor.
  const int descriptor =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) {
    error = LastError();
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "wb");
  if (!file) {
    error = LastError();
    _close(descriptor);
  }
  return file;
}

// fflush must come first, since FlushFileBuffers knows nothing of bytes still in the C library's
// buffer. The first step reports through errno and the second through GetLastError, hence two
// sources for the text.
bool FlushToDisk(std::FILE* file, std::string& error) {
  if (std::fflush(file) != 0) {
    error = LastError();
    return false;
  }
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (!FlushFileBuffers(handle)) {
    error = SystemError(GetLastError());
    return false;
  }
  return true;
}

bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::string& error) {
  // Write-through holds the call back until the move has reached the disk. Copying is not allowed
  // by these flags, so a target on another volume is a failure and not a slow copy.
  if (!MoveFileExW(source.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = SystemError(GetLastError());
    return false;
  }
  return true;
}

#else

namespace {

// Joins seconds and nanoseconds into one count: 2 s and 5 ns become 2,000,000,005. The seconds are
// widened to 64 bits before the multiplication, which a narrower type could not hold.
FileStamp StampFrom(const struct stat& status) {
  constexpr std::int64_t kNanoseconds = 1'000'000'000;
  return {static_cast<std::uintmax_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec};
}

}  // namespace

// File names are plain bytes here, so they pass through without any code page.
std::filesystem::path PathFromBytes(std::string_view bytes) {
  return std::filesystem::path(std::string(bytes));
}

// O_NOCTTY keeps a terminal behind the name from becoming the process's controlling one, and
// O_CLOEXEC keeps the descriptor out of programs started by exec. stamp means something only when
// a stream is returned.
std::FILE* OpenForReading(const std::filesystem::path& path, FileStamp& stamp, std::string& error) {
  // Without O_NONBLOCK opening a FIFO waits for a writer; the type is checked on what was
  // opened, so a name swapped meanwhile cannot slip through.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = LastError();
    return nullptr;
  }
  struct stat status {};
  // The mode is looked at only after fstat has succeeded. A folder can be opened for reading too,
  // so this test is what turns it away.
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  stamp = StampFrom(status);
  // O_NONBLOCK may stay: it changes nothing for a regular file.
  std::FILE* file = nullptr;
  if (!regular)
    error = kNotRegular;
  else if (file = ::fdopen(descriptor, "rb"); !file)
    error = LastError();
  // fdopen takes over the descriptor only when it succeeds; on the other paths it would leak
  // without this.
  if (!file) ::close(descriptor);
  // The reader reads in large blocks of its own: no stdio buffer between, nor the look at the
  // file that sizes one.
  if (file) std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

// The "x" in the mode makes fopen fail when the name exists, where a plain "w" would empty the
// file.
std::FILE* CreateNew(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (!file) error = LastError();
  return file;
}

// fsync runs only once fflush has succeeded, as it covers just the bytes already handed to the
// system. Both report through errno.
bool FlushToDisk(std::FILE* file, std::string& error) {
  if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::string& error) {
  std::error_code ec;
  // On POSIX a rename replaces an existing target atomically, but only within one file system;
  // across two it fails. The error_code form reports this without throwing.
  std::filesystem::rename(source, target, ec);
  if (ec) error = ec.message();
  return !ec;
}

#endif

#ifdef _WIN32
// The time is a raw tick count of the file clock, not the nanoseconds since 1970 used in the other
// branch. It serves to compare stamps for equality, not to be shown as a date.
std::optional<FileStamp> StampOf(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  const auto modified = std::filesystem::last_write_time(path, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  return FileStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

// Backup semantics are what lets CreateFileW open a folder as well as a file. Without the flag for
// opening a reparse point itself, a link leads to its target.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  // No access asked for: the file is only looked at, whatever shares it.
  const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  // Closed before the answer is judged, so that both ways out release the handle.
  CloseHandle(handle);
  if (!known) return std::nullopt;
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. A
  // high half of 1 and a low half of 2 give 4,294,967,298.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}
#else
// stat follows links, so a link yields the size and time of its target.
std::optional<FileStamp> StampOf(const std::filesystem::path& path, std::string& error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    error = LastError();
    return std::nullopt;
  }
  return StampFrom(status);
}

// An inode number is unique only within its file system, so the device number belongs to the
// identity.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}
#endif

}  // namespace kestrune::flightfiles::platform
