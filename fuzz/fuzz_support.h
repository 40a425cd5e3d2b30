#pragma once
// What the content fuzz targets share: the input as a file the loaders can read, and the rule
// every loader must keep on any input: return, or throw a content error that names the file.
// Anything else (another exception, a crash, a hang, runaway memory) fails the run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Writes the bytes to a file called `name` in this process's own temporary folder; returns
// its path. Each call replaces the file.
std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name);
// The shipped content folder, the seeds' origin and the other files a target needs.
std::string contentDir();

// Runs the loader; a content error must name the file (contain `file`). Counts what was accepted and rejected.
void expectContentErrorsOnly(const std::string& file, const std::function<void()>& load);

struct Counts {
  std::size_t accepted = 0; // loaded without error
  std::size_t rejected = 0; // a content error naming the file
};
Counts& counts();

} // namespace fuzz
