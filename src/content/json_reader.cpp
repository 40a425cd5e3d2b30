/*
 * Loads JSON documents and walks them with a cursor that builds up its own path, so that a failed
 * check can say where the value stands. Each step into a member or element returns a new cursor
 * with a longer path, and the typed readers check the value's kind before converting it. Problems
 * surface as ContentError through one function. A cursor only points at its value, so the document
 * must outlive the cursors made from it. The last part finds the content folder on disk.
 */
#include "content/json_reader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace content {

namespace fs = std::filesystem;

namespace {
// No content file comes near this; a bigger one is a mistake, not a world to load.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
} // namespace

nlohmann::json readJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": cannot be opened");
  std::error_code ec;
  // Checked before reading, so an oversized file is never pulled into memory; the limit is
  // 67108864 bytes. If the size cannot be determined, the check is skipped and reading goes on.
  if (const auto bytes = fs::file_size(path, ec); !ec && bytes > kMaxFileBytes)
    throw ContentError(path + ": is " + std::to_string(bytes) + " bytes, more than a content file may hold (" +
                       std::to_string(kMaxFileBytes) + ")");
  std::stringstream text;
  text << in.rdbuf();
  // The parse error must be caught first: it derives from the general JSON exception and alone
  // carries the byte position.
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(path + ": not valid JSON (byte " + std::to_string(e.byte) + "): " + e.what());
  } catch (const nlohmann::json::exception& e) {
    // The parser's other complaints, such as a number too large for a double.
    throw ContentError(path + ": not valid JSON: " + e.what());
  }
}

void Field::fail(const std::string& reason) const {
  throw ContentError(file_ + ": " + (where_.empty() ? std::string("(top)") : where_) + ": " + reason);
}

// The member may be absent, so the temporary cursor borrows this object's value; only the extended
// path matters for the message.
void Field::failAt(const char* key, const std::string& reason) const {
  Field(*v_, file_, where_.empty() ? key : where_ + "." + key).fail(reason);
}

// At "levels[3]" the key "id" gives the path "levels[3].id"; at the top, where the path is empty,
// it gives just "id" without a leading dot.
Field Field::operator[](const char* key) const {
  if (!v_->is_object()) fail("must be an object");
  auto it = v_->find(key);
  if (it == v_->end()) failAt(key, "is missing");
  return Field(*it, file_, where_.empty() ? key : where_ + "." + key);
}

// Gives false for a value that is not an object instead of failing, so the optional readers below
// return their fallback there.
bool Field::has(const char* key) const { return v_->is_object() && v_->contains(key); }

std::vector<std::string> Field::keys() const {
  if (!v_->is_object()) fail("must be an object");
  std::vector<std::string> out;
  for (auto it = v_->begin(); it != v_->end(); ++it) out.push_back(it.key());
  return out;
}

Field Field::at(size_t index) const {
  if (!v_->is_array()) fail("must be an array");
  if (index >= v_->size()) fail("has no element " + std::to_string(index));
  return Field((*v_)[index], file_, where_ + "[" + std::to_string(index) + "]");
}

size_t Field::size() const {
  if (!v_->is_array()) fail("must be an array");
  return v_->size();
}

std::string Field::asString() const {
  if (!v_->is_string()) fail("must be a string");
  return v_->get<std::string>();
}

double Field::asNumber() const {
  if (!v_->is_number()) fail("must be a number");
  const double d = v_->get<double>();
  if (!std::isfinite(d)) fail("must be a finite number");
  return d;
}

double Field::asNumber(double min, double max) const {
  const double d = asNumber();
  // A NaN would slip through both comparisons, but asNumber has already refused it.
  if (d < min || d > max) {
    std::ostringstream m;
    m << "must be between " << min << " and " << max << " (is " << d << ")";
    fail(m.str());
  }
  return d;
}

int Field::asInt() const {
  // Goes by how the number is written: 3 is accepted, 3.0 is not.
  if (!v_->is_number_integer()) fail("must be a whole number");
  // Read at full width first: a value beyond int must not wrap into range.
  if (v_->is_number_unsigned()) {
    // The parser stores whole numbers without a minus sign as unsigned, so 3000000000 arrives here
    // and is refused instead of turning negative in an int.
    const auto u = v_->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX))
      fail("must be a whole number up to " + std::to_string(INT_MAX) + " (is " + std::to_string(u) + ")");
    return static_cast<int>(u);
  }
  const auto i = v_->get<std::int64_t>();
  if (i < INT_MIN || i > INT_MAX)
    fail("must be a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + " (is " +
         std::to_string(i) + ")");
  return static_cast<int>(i);
}

int Field::asInt(int min, int max) const {
  const int i = asInt();
  if (i < min || i > max)
    fail("must be between " + std::to_string(min) + " and " + std::to_string(max) + " (is " + std::to_string(i) + ")");
  return i;
}

bool Field::asBool() const {
  if (!v_->is_boolean()) fail("must be true or false");
  return v_->get<bool>();
}

std::array<float, 2> Field::asVec2() const {
  if (!v_->is_array() || v_->size() != 2) fail("must be an array of two numbers");
  // The range is checked as double before narrowing, so a number such as 1e39, too large for a
  // float, is an error and not an infinity.
  return {static_cast<float>(at(0).asNumber(-FLT_MAX, FLT_MAX)), static_cast<float>(at(1).asNumber(-FLT_MAX, FLT_MAX))};
}

std::array<float, 3> Field::asVec3() const {
  if (!v_->is_array() || v_->size() != 3) fail("must be an array of three numbers");
  std::array<float, 3> out{};
  for (size_t i = 0; i < 3; ++i) out[i] = static_cast<float>(at(i).asNumber(-FLT_MAX, FLT_MAX));
  return out;
}

std::string Field::stringOr(const char* key, const std::string& fallback) const {
  // The fallback covers only a missing key. A key that is present with the wrong type, null
  // included, still fails.
  return has(key) ? (*this)[key].asString() : fallback;
}
double Field::numberOr(const char* key, double fallback) const { return has(key) ? (*this)[key].asNumber() : fallback; }
int Field::intOr(const char* key, int fallback) const { return has(key) ? (*this)[key].asInt() : fallback; }
bool Field::boolOr(const char* key, bool fallback) const { return has(key) ? (*this)[key].asBool() : fallback; }

std::string contentDir() {
  // An empty variable counts as unset. A set one is returned as it stands, without looking for the
  // levels file in it.
  if (const char* env = std::getenv("BUSGAME_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  // Looks in the executable's own folder and up to five above it: from /a/build/bin it tries
  // /a/build/bin/content, /a/build/content, then /a/content. If the link could not be read, the
  // loop does not run at all.
  for (int up = 0; !ec && up < 6 && !dir.empty(); ++up) {
    const fs::path candidate = dir / "content";
    if (fs::exists(candidate / "levels" / "levels.json", ec)) return candidate.string();
    // The root folder is its own parent, so going on would only test it again.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  // Relative, so it depends on the working directory of the process.
  return "content";
}

std::string contentPath(const std::string& relative) { return contentDir() + "/" + relative; }

} // namespace content
