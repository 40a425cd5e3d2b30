#pragma once
// A fresh folder under the system temp folder for one test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace store_testing {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "busgame-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// The path in double quotes, as the store's log lines show it.
inline std::string quoted(const std::filesystem::path& p) {
  std::string text(1, '"');
  text.append(p.string()).push_back('"');
  return text;
}

} // namespace store_testing
