// A fresh folder for one test, removed afterwards, with helpers to put files in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::testing {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& Path() const { return path_; }
  // name: bytes in the user's code page, as the program holds file names.
  std::filesystem::path operator/(std::string_view name) const;

  // Writes bytes exactly as given, making the folders on the way.
  void Write(std::string_view relative, std::string_view bytes) const;
  // Writes lines, each ended with CRLF.
  void WriteLines(std::string_view relative, const std::vector<std::string>& lines) const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

// The bytes of lines each ended with CRLF.
std::string CrLf(const std::vector<std::string>& lines);
std::string ReadBytes(const std::filesystem::path& path);

}  // namespace kestrune::testing
