#pragma once
// One value of the preference store. The variant's index is the type kept in the file.

#include <string>
#include <variant>

namespace platform::store {

using StoredValue = std::variant<int, float, std::string>;

enum class ValueKind : int { Int = 0, Float = 1, String = 2 };

inline ValueKind kindOf(const StoredValue& v) { return static_cast<ValueKind>(v.index()); }

} // namespace platform::store
