/*
 * Creates a uniquely named folder under the system's temporary directory, turns names into paths
 * inside it, and deletes the whole tree on destruction. Write, Read and Exists all resolve names
 * through operator/, so they share one byte-to-path conversion, and WriteLines is CrLf followed by
 * Write. Failed reads and writes throw, while the clean-up collects its errors in an error_code.
 */
#include "testing/temp_folder.h"

#include "flightfiles/platform_files.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace kestrune::testing {

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("kestrune-test-" + std::to_string(random()) + std::to_string(attempt));
    // The result is false when the name already exists, so a folder made by someone else is not
    // adopted and the next attempt draws a new name.
    if (std::filesystem::create_directory(candidate)) {
      path_ = std::filesystem::canonical(candidate);
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Read-only entries left by a test must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A directory gains owner access here before the increment descends into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  // The iteration visits what lies under path_ but not path_ itself.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::operator/(std::string_view name) const {
  return path_ / flightfiles::platform::PathFromBytes(name);
}

void TempFolder::Write(std::string_view relative, std::string_view bytes) const {
  const auto file = *this / relative;
  // An ofstream does not create missing folders, so "lib\x" needs this first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempFolder::WriteLines(std::string_view relative, const std::vector<std::string>& lines) const {
  Write(relative, CrLf(lines));
}

std::string TempFolder::Read(std::string_view relative) const {
  return ReadBytes(*this / relative);
}

bool TempFolder::Exists(std::string_view relative) const {
  return std::filesystem::exists(*this / relative);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  // {"a", "b"} gives "a\r\nb\r\n"; an empty list gives no bytes.
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  // An empty file sets failbit on bytes here, yet str() still returns "".
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace kestrune::testing
