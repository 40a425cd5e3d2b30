// The preset loader. An input is one of the three preset files: its first line names which
// ("materials.json", "models.json" or "particles.json"), the rest is the file; the other two
// are the shipped ones.
#include <algorithm>
#include <filesystem>

#include "content/presets.h"
#include "fuzz/fuzz_support.h"

namespace {
const char* const kFiles[] = {"materials.json", "models.json", "particles.json"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* newline = std::find(data, data + size, static_cast<std::uint8_t>('\n'));
  if (newline == data + size) return 0;
  const std::string name(reinterpret_cast<const char*>(data), static_cast<std::size_t>(newline - data));
  if (std::find(std::begin(kFiles), std::end(kFiles), name) == std::end(kFiles)) return 0;
  static const std::string folder = [] {
    // The shipped files beside the fuzzed one, copied once.
    std::string dir;
    for (const char* file : kFiles) {
      const std::string path = fuzz::writeInput(nullptr, 0, file);
      dir = std::filesystem::path(path).parent_path().string();
      std::filesystem::copy_file(fuzz::contentDir() + "/presets/" + file, path,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return dir;
  }();
  const std::size_t rest = size - static_cast<std::size_t>(newline + 1 - data);
  const std::string path = fuzz::writeInput(newline + 1, rest, name);
  fuzz::expectContentErrorsOnly(path, [&] { content::loadPresets(folder); });
  // The next input may fuzz another file: put the shipped one back.
  std::filesystem::copy_file(fuzz::contentDir() + "/presets/" + name, path,
                             std::filesystem::copy_options::overwrite_existing);
  return 0;
}
