#pragma once
// Reading validated content: every error names the file, the record and the field, e.g.
// "content/levels/levels.json: levels[3].checkpoints[1].speedLimit: must be a number > 0".

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

class ContentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The text of a content file parsed as JSON; ContentError (naming the file and the position)
// when it cannot be read or parsed.
nlohmann::json readJsonFile(const std::string& path);

// A cursor on one JSON value that knows its place ("levels[3].checkpoints") for messages.
class Field {
public:
  Field(const nlohmann::json& value, std::string file, std::string where)
      : v_(&value), file_(std::move(file)), where_(std::move(where)) {}

  Field operator[](const char* key) const; // a required member
  bool has(const char* key) const;
  std::vector<std::string> keys() const; // the members of an object (fails if not one)
  Field at(size_t index) const;          // an element of an array
  size_t size() const;                   // elements of an array (fails if not one)

  std::string asString() const;
  double asNumber() const;
  double asNumber(double min, double max) const; // inclusive range
  int asInt() const;
  int asInt(int min, int max) const;
  bool asBool() const;
  std::array<float, 2> asVec2() const;
  std::array<float, 3> asVec3() const;

  // Optional members with their defaults.
  std::string stringOr(const char* key, const std::string& fallback) const;
  double numberOr(const char* key, double fallback) const;
  int intOr(const char* key, int fallback) const;
  bool boolOr(const char* key, bool fallback) const;

  [[noreturn]] void fail(const std::string& reason) const;
  // Fails naming a member of this object, present or not (a rule over several members).
  [[noreturn]] void failAt(const char* key, const std::string& reason) const;
  const std::string& where() const { return where_; }
  const nlohmann::json& json() const { return *v_; }

private:
  const nlohmann::json* v_;
  std::string file_;
  std::string where_;
};

// Where the content folder is: $BUSGAME_CONTENT_DIR, else the first "content" folder holding
// levels/levels.json found upwards from the executable's folder, else "./content".
std::string contentDir();
std::string contentPath(const std::string& relative);

} // namespace content
