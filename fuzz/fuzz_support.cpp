/*
 * Turns fuzzer bytes into files for the content loaders and judges how each load ends, keeping
 * process-wide tallies of accepted and rejected inputs.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "content/json_reader.h"

namespace fuzz {

namespace fs = std::filesystem;

std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name) {
  // Initialised once per process; the process id in the name keeps parallel fuzzers from
  // overwriting each other's input.
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("busgame-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  const fs::path path = dir / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // The stream closes as the function returns, so the bytes are flushed before the caller opens
  // the path.
  return path.string();
}

std::string contentDir() {
  if (const char* env = std::getenv("BUSGAME_CONTENT_DIR"); env && *env) return env;
  return BUSGAME_FUZZ_CONTENT_DIR;
}

Counts& counts() {
  static Counts c;
  return c;
}

void expectContentErrorsOnly(const std::string& file, const std::function<void()>& load) {
  try {
    load();
    ++counts().accepted;
  } catch (const content::ContentError& e) {
    const std::string what = e.what();
    if (what.find(file) == std::string::npos) {
      std::fprintf(stderr, "content error does not name the file %s: %s\n", file.c_str(), what.c_str());
      std::abort();
    }
    ++counts().rejected;
  }
}

} // namespace fuzz
