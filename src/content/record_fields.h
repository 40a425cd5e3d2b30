#pragma once
// One table per content record: for each field its JSON key, the member it fills and whether
// it must be present. The table reads the record, checks types and ranges, rejects keys it does
// not know, and every error names the file, the record and the field, e.g.
// "levels.json: levels[3].checkpoints[1].speedLimit: must be between 5 and 200 (is 0)".
// An optional field that is absent keeps the member's own initialiser, so each default is
// written once, where the member is declared.

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "content/json_reader.h"

namespace content {

// Inclusive bounds of a number field.
struct Limits {
  double min = std::numeric_limits<double>::lowest();
  double max = std::numeric_limits<double>::max();
};

// A linear RGBA colour; JSON writes it as three (opaque) or four numbers from 0 to 1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Rgba&) const = default;
};

// How one JSON value becomes a member of each supported type, and back.
namespace fieldvalue {
void read(const Field& f, bool& out);
void read(const Field& f, int& out, Limits limits = {});
void read(const Field& f, float& out, Limits limits = {});
void read(const Field& f, std::string& out);
void read(const Field& f, std::array<float, 2>& out);
void read(const Field& f, std::array<float, 3>& out);
void read(const Field& f, Rgba& out);
void read(const Field& f, std::vector<std::string>& out);

template <class T>
nlohmann::json write(const T& value) {
  return nlohmann::json(value);
}
nlohmann::json write(const Rgba& value);

template <class T>
void read(const Field& f, std::optional<T>& out) {
  T value{};
  read(f, value);
  out = std::move(value);
}
template <class T>
requires requires(const Field& f, T& v, Limits l) { read(f, v, l); }
void read(const Field& f, std::optional<T>& out, Limits limits) {
  T value{};
  read(f, value, limits);
  out = value;
}
} // namespace fieldvalue

// "is not a field of a level", with a hint when only the letter case differs from a known key.
std::string unknownFieldMessage(const std::string& key, const std::string& record,
                                const std::vector<std::string>& known);

template <class R>
class RecordFields {
public:
  using Reader = std::function<void(const Field&, R&)>;
  using Writer = std::function<void(const R&, nlohmann::json&)>;
  using Rule = std::function<void(const Field&, const R&)>;
  static constexpr std::size_t kUncounted = std::numeric_limits<std::size_t>::max();

  // `record` names the record in messages ("level", "bus stop").
  explicit RecordFields(std::string record) : record_(std::move(record)) {}
  const std::string& record() const { return record_; }

  // A field with its own reader (a name looked up in a list, say) and writer.
  RecordFields& field(std::string key, bool required, Reader read, Writer write) {
    entries_.push_back({std::move(key), required, std::move(read), std::move(write)});
    return *this;
  }

  // A value member (bool, int, float, string, vector of 2 or 3 numbers, colour, list of
  // strings, or an optional one of those), with bounds for numbers.
  template <class M>
  RecordFields& required(const std::string& key, M R::*member) {
    return value(key, true, member);
  }
  template <class M>
  RecordFields& optional(const std::string& key, M R::*member) {
    return value(key, false, member);
  }
  template <class M>
  RecordFields& required(const std::string& key, M R::*member, Limits limits) {
    return bounded(key, true, member, limits);
  }
  template <class M>
  RecordFields& optional(const std::string& key, M R::*member, Limits limits) {
    return bounded(key, false, member, limits);
  }

  // A nested record, read with its own table.
  template <class S>
  requires std::is_class_v<S> RecordFields& required(const std::string& key, S R::*member,
                                                     const RecordFields<S>& table) {
    return nested(key, true, member, table);
  }
  template <class S>
  requires std::is_class_v<S> RecordFields& optional(const std::string& key, S R::*member,
                                                     const RecordFields<S>& table) {
    return nested(key, false, member, table);
  }

  // An array of nested records; `minCount` elements at least, `maxCount` at most.
  template <class S>
  requires std::is_class_v<S> RecordFields& required(const std::string& key, std::vector<S> R::*member,
                                                     const RecordFields<S>& table, std::size_t minCount = 0,
                                                     std::size_t maxCount = kUncounted) {
    return list(key, true, member, table, minCount, maxCount);
  }
  template <class S>
  requires std::is_class_v<S> RecordFields& optional(const std::string& key, std::vector<S> R::*member,
                                                     const RecordFields<S>& table, std::size_t maxCount = kUncounted) {
    return list(key, false, member, table, 0, maxCount);
  }

  // The fields of `table` sit in this record's own object and fill `member` (a checkpoint's
  // position and yaw fill its pose).
  template <class S>
  RecordFields& inlined(S R::*member, const RecordFields<S>& table) {
    include(
        table, [member](auto& r) -> auto& { return r.*member; });
    return *this;
  }

  // The fields of a base struct, read with the base's table.
  template <class B>
  RecordFields& inherits(const RecordFields<B>& table) {
    include(
        table, [](auto& r) -> auto& { return asBase<B>(r); });
    return *this;
  }

  // A rule over the whole record, run once its fields are read.
  RecordFields& check(Rule rule) {
    rules_.push_back(std::move(rule));
    return *this;
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.key);
    return out;
  }

  R read(const Field& f) const {
    R r{};
    readInto(f, r);
    return r;
  }

  void readInto(const Field& f, R& r) const {
    const std::vector<std::string> known = keys();
    for (const std::string& key : f.keys()) {
      bool found = false;
      for (const auto& k : known) found = found || k == key;
      if (!found) f.failAt(key.c_str(), unknownFieldMessage(key, record_, known));
    }
    for (const auto& e : entries_) {
      if (f.has(e.key.c_str()))
        e.read(f[e.key.c_str()], r);
      else if (e.required)
        f.failAt(e.key.c_str(), "is missing");
    }
    for (const auto& rule : rules_) rule(f, r);
  }

  // The record as JSON in the same format (absent optional members left out), for messages
  // and tools.
  nlohmann::json write(const R& r) const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : entries_) e.write(r, out);
    return out;
  }

private:
  template <class>
  friend class RecordFields;

  struct Entry {
    std::string key;
    bool required = false;
    Reader read;
    Writer write;
  };

  template <class B>
  static B& asBase(R& r) {
    return r;
  }
  template <class B>
  static const B& asBase(const R& r) {
    return r;
  }

  template <class M>
  static Writer writer(const std::string& key, M R::*member) {
    return [key, member](const R& r, nlohmann::json& out) {
      if constexpr (requires { (r.*member).has_value(); }) {
        if ((r.*member).has_value()) out[key] = fieldvalue::write(*(r.*member));
      } else {
        out[key] = fieldvalue::write(r.*member);
      }
    };
  }
  template <class M>
  RecordFields& value(const std::string& key, bool required, M R::*member) {
    return field(
        key, required, [member](const Field& f, R& r) { fieldvalue::read(f, r.*member); }, writer(key, member));
  }
  template <class M>
  RecordFields& bounded(const std::string& key, bool required, M R::*member, Limits limits) {
    return field(
        key, required, [member, limits](const Field& f, R& r) { fieldvalue::read(f, r.*member, limits); },
        writer(key, member));
  }

  template <class S>
  RecordFields& nested(const std::string& key, bool required, S R::*member, const RecordFields<S>& table) {
    return field(
        key, required, [member, table](const Field& f, R& r) { table.readInto(f, r.*member); },
        [key, member, table](const R& r, nlohmann::json& out) { out[key] = table.write(r.*member); });
  }

  template <class S>
  RecordFields& list(const std::string& key, bool required, std::vector<S> R::*member, const RecordFields<S>& table,
                     std::size_t minCount, std::size_t maxCount) {
    return field(
        key, required,
        [member, table, minCount, maxCount](const Field& f, R& r) {
          const std::size_t n = f.size();
          if (n > maxCount)
            f.fail("must hold at most " + std::to_string(maxCount) + " " + table.record() + "s (holds " +
                   std::to_string(n) + ")");
          if (n < minCount)
            f.fail("must hold at least " +
                   (minCount == 1 ? "one " + table.record() : std::to_string(minCount) + " " + table.record() + "s"));
          auto& out = r.*member;
          out.clear();
          for (std::size_t i = 0; i < n; ++i) out.push_back(table.read(f.at(i)));
        },
        [key, member, table](const R& r, nlohmann::json& out) {
          nlohmann::json items = nlohmann::json::array();
          for (const auto& s : r.*member) items.push_back(table.write(s));
          out[key] = std::move(items);
        });
  }

  template <class S, class Project>
  void include(const RecordFields<S>& table, Project project) {
    for (const auto& e : table.entries_)
      entries_.push_back({e.key, e.required, [read = e.read, project](const Field& f, R& r) { read(f, project(r)); },
                          [write = e.write, project](const R& r, nlohmann::json& out) { write(project(r), out); }});
    for (const auto& rule : table.rules_)
      rules_.push_back([rule, project](const Field& f, const R& r) { rule(f, project(r)); });
  }

  std::string record_;
  std::vector<Entry> entries_;
  std::vector<Rule> rules_;
};

} // namespace content
