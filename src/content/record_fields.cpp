/*
 * Turns single JSON fields into bools, ints, floats, strings, vectors, colours and string lists,
 * and words the complaint about an unknown key. A record table picks the read overload by the type
 * of the member it fills, and the overload passes the wanted range on to the matching Field
 * accessor. Numeric bounds arrive as doubles and are narrowed to the target type before the value
 * is checked against them.
 */
#include "content/record_fields.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>

namespace content {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string withArticle(const std::string& noun) {
  const bool vowel = !noun.empty() && std::string("aeiou").find(noun.front()) != std::string::npos;
  return (vowel ? "an " : "a ") + noun;
}

// Casting a double outside int's range is undefined, so bounds are clamped first: the default
// Limits become INT_MIN and INT_MAX. A fractional bound is cut towards zero.
int clampToInt(double d) { return static_cast<int>(std::clamp(d, static_cast<double>(INT_MIN), double(INT_MAX))); }

} // namespace

// Compares both names in lower case and suggests the first match in table order, so "speedlimit"
// gets the hint "speedLimit".
std::string unknownFieldMessage(const std::string& key, const std::string& record,
                                const std::vector<std::string>& known) {
  std::string message = "is not a field of " + withArticle(record);
  for (const auto& k : known)
    if (lower(k) == lower(key)) return message + " (did you mean \"" + k + "\"?)";
  return message;
}

namespace fieldvalue {

void read(const Field& f, bool& out) { out = f.asBool(); }

void read(const Field& f, int& out, Limits limits) { out = f.asInt(clampToInt(limits.min), clampToInt(limits.max)); }

void read(const Field& f, float& out, Limits limits) {
  // Bounded to what a float holds: a larger double would not convert.
  out = static_cast<float>(f.asNumber(std::max(limits.min, double(-FLT_MAX)), std::min(limits.max, double(FLT_MAX))));
}

void read(const Field& f, std::string& out) { out = f.asString(); }

void read(const Field& f, std::array<float, 2>& out) { out = f.asVec2(); }

void read(const Field& f, std::array<float, 3>& out) { out = f.asVec3(); }

void read(const Field& f, Rgba& out) {
  if (!f.json().is_array() || f.size() < 3 || f.size() > 4)
    f.fail("must be a colour: an array of three or four numbers from 0 to 1");
  float* channels[] = {&out.r, &out.g, &out.b, &out.a};
  // Set before the loop so that a three-number array ends up opaque; a fourth number overwrites
  // it. The size check above keeps the index within the four channels.
  out.a = 1;
  for (std::size_t i = 0; i < f.size(); ++i) *channels[i] = static_cast<float>(f.at(i).asNumber(0.0, 1.0));
}

nlohmann::json write(const Rgba& value) { return {value.r, value.g, value.b, value.a}; }

void read(const Field& f, std::vector<std::string>& out) {
  // The list in the file replaces the member's default entries instead of adding to them.
  out.clear();
  for (std::size_t i = 0; i < f.size(); ++i) out.push_back(f.at(i).asString());
}

} // namespace fieldvalue

} // namespace content
