// A plain mutation fuzzer for compilers without libFuzzer: reads the seed inputs, changes
// their bytes in ways that matter to JSON (numbers made huge, negative or non-finite, brackets
// and quotes dropped or doubled, pieces repeated), runs the target on each for a number of
// iterations or seconds, and fails on a crash (with the sanitizers, on a memory fault too),
// on an input that runs longer than the hang limit and on runaway memory. The failing input
// is written to the working folder. The same seed gives the same inputs.
//
//   <target> [--seconds T] [--iterations N] [--seed S] [--hang-seconds H] SEED_FILE_OR_FOLDER...

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// The input being run, for the crash and hang reports (read from a signal handler).
const std::uint8_t* gInput = nullptr;
std::size_t gInputSize = 0;
std::atomic<long long> gStartedNs{0}; // when the current input started, 0 between inputs
std::atomic<bool> gDone{false};

void writeCurrentInput(const char* file) {
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t off = 0;
  while (gInput && off < gInputSize) {
    const ssize_t n = ::write(fd, gInput + off, gInputSize - off);
    if (n <= 0) break;
    off += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const char note[] = "fuzz: the failing input is in ";
  [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
  w = ::write(2, file, std::strlen(file));
  w = ::write(2, "\n", 1);
}

void onDeath() { writeCurrentInput("crash-input"); }

void onSignal(int sig) {
  writeCurrentInput("crash-input");
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::size_t residentMB() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Watches the running input: one that runs too long or grows memory past the limit fails.
void watchdog(double hangSeconds, std::size_t memoryLimitMB) {
  while (!gDone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long long started = gStartedNs;
    const bool hung = started != 0 && static_cast<double>(nowNs() - started) * 1e-9 > hangSeconds;
    const std::size_t mb = residentMB();
    if (hung || mb > memoryLimitMB) {
      if (hung)
        std::fprintf(stderr, "fuzz: an input ran longer than %.0f s (a hang)\n", hangSeconds);
      else
        std::fprintf(stderr, "fuzz: memory grew to %zu MB (limit %zu MB)\n", mb, memoryLimitMB);
      writeCurrentInput(hung ? "hang-input" : "memory-input");
      std::_Exit(3);
    }
  }
}

// xorshift64*: small, fast and the same everywhere.
struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 2685821657736338717ULL;
  }
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

const char* const kTokens[] = {"1e9",      "-250000", "1e400", "-1e400",     "NaN",
                               "Infinity", "null",    "[]",    "{}",         "\"\"",
                               "0",        "-1",      "1e-40", "4294967298", "18446744073709551615",
                               "1e38",     "-0",      "true",  "[[0,0,0]]",  "\"x\"",
                               "99999999", "0.5",     ",",     ":"};
const char kBytes[] = "{}[]\",:0123456789-+.eE \n\\tfnu";

bool isNumberByte(std::uint8_t c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == '+'; }

void insertText(Bytes& b, std::size_t at, const std::string& t) {
  b.insert(b.begin() + static_cast<long>(at), t.begin(), t.end());
}

void mutateOnce(Bytes& b, const std::vector<Bytes>& seeds, Rng& rng) {
  const std::size_t n = b.size();
  switch (rng.below(9)) {
  case 0: // flip one bit
    if (n) b[rng.below(n)] ^= static_cast<std::uint8_t>(1u << rng.below(8));
    break;
  case 1: // a byte that matters to JSON
    if (n) b[rng.below(n)] = static_cast<std::uint8_t>(kBytes[rng.below(sizeof kBytes - 1)]);
    break;
  case 2: // insert a byte
    b.insert(b.begin() + static_cast<long>(rng.below(n + 1)),
             static_cast<std::uint8_t>(kBytes[rng.below(sizeof kBytes - 1)]));
    break;
  case 3: { // delete a short run
    if (!n) break;
    const std::size_t at = rng.below(n), len = std::min(n - at, 1 + rng.below(16));
    b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
    break;
  }
  case 4:
  case 5: { // replace a number with a token
    if (!n) break;
    std::size_t at = rng.below(n);
    std::size_t tries = 0;
    while (tries++ < 64 && !isNumberByte(b[at])) at = rng.below(n);
    std::size_t end = at;
    while (at > 0 && isNumberByte(b[at - 1])) --at;
    while (end < n && isNumberByte(b[end])) ++end;
    b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(end));
    insertText(b, at, kTokens[rng.below(std::size(kTokens))]);
    break;
  }
  case 6: // insert a token
    insertText(b, rng.below(n + 1), kTokens[rng.below(std::size(kTokens))]);
    break;
  case 7: { // repeat a piece of the input
    if (!n) break;
    const std::size_t at = rng.below(n), len = std::min(n - at, 1 + rng.below(256));
    const Bytes piece(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
    const std::size_t times = 1 + rng.below(rng.below(8) == 0 ? 64 : 3);
    const std::size_t to = rng.below(n + 1);
    for (std::size_t k = 0; k < times; ++k) b.insert(b.begin() + static_cast<long>(to), piece.begin(), piece.end());
    break;
  }
  default: { // splice in a piece of another seed
    const Bytes& other = seeds[rng.below(seeds.size())];
    if (other.empty()) break;
    const std::size_t at = rng.below(other.size()), len = std::min(other.size() - at, 1 + rng.below(512));
    b.insert(b.begin() + static_cast<long>(rng.below(n + 1)), other.begin() + static_cast<long>(at),
             other.begin() + static_cast<long>(at + len));
    break;
  }
  }
}

void addSeeds(const std::filesystem::path& p, std::vector<Bytes>& seeds) {
  if (std::filesystem::is_directory(p)) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(p))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) addSeeds(f, seeds);
    return;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: cannot read the seed %s\n", p.c_str());
    std::exit(2);
  }
  seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& input) {
  gInput = input.data();
  gInputSize = input.size();
  gStartedNs = nowNs();
  LLVMFuzzerTestOneInput(input.data(), input.size());
  gStartedNs = 0;
}

} // namespace

int main(int argc, char** argv) {
  double seconds = 20, hangSeconds = 10;
  unsigned long long iterations = 0, seed = 1;
  std::size_t memoryLimitMB = 2048;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fuzz: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seconds")
      seconds = std::stod(value());
    else if (a == "--iterations")
      iterations = std::stoull(value());
    else if (a == "--seed")
      seed = std::stoull(value());
    else if (a == "--hang-seconds")
      hangSeconds = std::stod(value());
    else if (a == "--memory-mb")
      memoryLimitMB = std::stoull(value());
    else
      addSeeds(a, seeds);
  }
  if (seeds.empty()) {
    std::fprintf(stderr,
                 "usage: %s [--seconds T] [--iterations N] [--seed S] [--hang-seconds H] "
                 "[--memory-mb M] SEED...\n",
                 argv[0]);
    return 2;
  }
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, onSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onDeath);
  std::thread guard(watchdog, hangSeconds, memoryLimitMB);

  std::size_t maxSeed = 0;
  for (const Bytes& s : seeds) maxSeed = std::max(maxSeed, s.size());
  const std::size_t maxSize = std::max<std::size_t>(4 * maxSeed, 4096);
  Rng rng{seed * 0x9E3779B97F4A7C15ULL + 1};
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  unsigned long long done = 0;
  for (const Bytes& s : seeds) run(s), ++done;
  Bytes input;
  while (iterations != 0 ? done < iterations : elapsed() < seconds) {
    input = seeds[rng.below(seeds.size())];
    const std::size_t edits = 1 + rng.below(rng.below(4) == 0 ? 32 : 6);
    for (std::size_t k = 0; k < edits; ++k) mutateOnce(input, seeds, rng);
    if (input.size() > maxSize) input.resize(maxSize);
    run(input);
    ++done;
  }
  gDone = true;
  guard.join();
  const fuzz::Counts& c = fuzz::counts();
  std::printf("fuzz %s: %llu inputs in %.1f s, 0 crashes, 0 hangs (%zu loaded, %zu rejected with a content "
              "error)\n",
              std::filesystem::path(argv[0]).filename().c_str(), done, elapsed(), c.accepted, c.rejected);
  return 0;
}
