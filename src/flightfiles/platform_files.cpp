#include "platform_files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kestrune::flightfiles::platform {
namespace {

std::string LastError() { return std::strerror(errno); }

}  // namespace

#ifdef _WIN32

std::FILE* OpenForReading(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) error = LastError();
  return file;
}

std::FILE* CreateNew(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = _wfopen(path.c_str(), L"wbx");
  if (!file) error = LastError();
  return file;
}

bool FlushToDisk(std::FILE* file, std::string& error) {
  if (std::fflush(file) != 0) {
    error = LastError();
    return false;
  }
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (!FlushFileBuffers(handle)) {
    error = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
  }
  return true;
}

bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::string& error) {
  if (!MoveFileExW(source.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
  }
  return true;
}

#else

std::FILE* OpenForReading(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) error = LastError();
  return file;
}

std::FILE* CreateNew(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (!file) error = LastError();
  return file;
}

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
  std::filesystem::rename(source, target, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The rename itself lasts only once the folder that holds it is on the disk.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
  return true;
}

#endif

}  // namespace kestrune::flightfiles::platform
