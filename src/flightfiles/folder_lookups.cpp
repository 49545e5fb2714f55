// The file system's answers for path resolution. On POSIX each question goes through an open
// directory handle, so the system never walks the path from its start again.
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "paths.h"
#include "platform_files.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrune::flightfiles {
namespace {

#ifndef _WIN32

#ifdef O_PATH
constexpr int kFolderHandle = O_PATH | O_DIRECTORY | O_CLOEXEC;  // search right is enough
#else
// Without O_PATH the folder must be readable, not only searchable.
constexpr int kFolderHandle = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Sole owner of a file descriptor, closed on destruction; -1 stands for none.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    // Moving onto itself would close the descriptor and then keep its stale number.
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  // Leaves fd_ as it is: the assignment overwrites it at once and the destructor has no more use
  // for it.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd_;
};

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::filesystem::file_type TypeOf(mode_t mode) {
  using std::filesystem::file_type;
  if (S_ISREG(mode)) return file_type::regular;
  if (S_ISDIR(mode)) return file_type::directory;
  if (S_ISLNK(mode)) return file_type::symlink;
  if (S_ISFIFO(mode)) return file_type::fifo;
  if (S_ISCHR(mode)) return file_type::character;
  if (S_ISBLK(mode)) return file_type::block;
  if (S_ISSOCK(mode)) return file_type::socket;
  return file_type::unknown;
}

// Keeps one current folder: Open sets it, Enter moves it one name down, and StatusIn and Names
// answer for it. Until an Open succeeds, StatusIn says not_found and Names gives an empty list.
// StatusOf takes a whole path and leaves the current folder alone.
class HandleLookups final : public FolderLookups {
 public:
  std::filesystem::file_status StatusOf(const std::filesystem::path& path) override {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec);
  }
  // AT_FDCWD makes a relative folder start at the process's working directory.
  bool Open(const std::filesystem::path& folder) override { return Reopen(AT_FDCWD, folder.c_str()); }
  std::filesystem::file_status StatusIn(const std::string& name) override {
    struct stat info {};
    // A link is reported as a link, not as its target. Any failure, a refused search as well as a
    // missing name, comes back as not_found.
    if (!folder_.IsOpen() || ::fstatat(folder_.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return std::filesystem::file_status(std::filesystem::file_type::not_found);
    // The mask drops the type bits: a mode of 0100644 leaves 0644.
    return std::filesystem::file_status(TypeOf(info.st_mode),
                                        static_cast<std::filesystem::perms>(info.st_mode & 07777));
  }
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    if (!folder_.IsOpen()) return names;
    // An O_PATH handle cannot be listed, and closedir closes the descriptor it was given, so the
    // listing gets one of its own. A fresh open also starts at the first entry on every call.
    const int listing = ::openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    const std::unique_ptr<DIR, DirectoryCloser> dir(::fdopendir(listing));
    // fdopendir takes over the descriptor only when it succeeds; otherwise it is still ours to
    // close.
    if (!dir) {
      ::close(listing);
      return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
      // Copied at once, as the next readdir may overwrite the entry.
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    return names;
  }
  // Without O_NOFOLLOW in the flags, a link to a folder is entered as well.
  bool Enter(const std::string& name) override {
    return folder_.IsOpen() && Reopen(folder_.Get(), name.c_str());
  }

 private:
  // The new folder is opened before the old one is let go: from may be the current folder's own
  // descriptor, and after a failure the current folder stays as it was.
  bool Reopen(int from, const char* name) {
    Descriptor next(::openat(from, name, kFolderHandle));
    if (!next.IsOpen()) return false;
    folder_ = std::move(next);
    return true;
  }
  Descriptor folder_;
};

#else

// Windows matches names without regard to case itself: resolving never asks. These answers by
// whole paths keep the walk correct should it ever do.
class PathLookups final : public FolderLookups {
 public:
  std::filesystem::file_status StatusOf(const std::filesystem::path& path) override {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec);
  }
  bool Open(const std::filesystem::path& folder) override {
    std::error_code ec;
    // Tested before folder_ is set, so a failed Open or Enter keeps the current folder.
    if (!std::filesystem::is_directory(folder, ec)) return false;
    folder_ = folder;
    return true;
  }
  std::filesystem::file_status StatusIn(const std::string& name) override {
    return StatusOf(folder_ / platform::PathFromBytes(name));
  }
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code given, a failure ends the loop instead of throwing, and the names found
    // so far are returned.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    return names;
  }
  bool Enter(const std::string& name) override { return Open(folder_ / platform::PathFromBytes(name)); }

 private:
  std::filesystem::path folder_;
};

#endif

}  // namespace

// Each call makes a new object with its own current folder, owned by the caller.
std::unique_ptr<FolderLookups> SystemFolderLookups() {
#ifndef _WIN32
  return std::make_unique<HandleLookups>();
#else
  return std::make_unique<PathLookups>();
#endif
}

}  // namespace kestrune::flightfiles
