#pragma once
// Deep copies of value records. In C++ a record's copy already copies its values; what needs
// care are the members held through pointers: an owned object (unique_ptr) is copied in turn,
// containers are copied element by element, and engine objects held by Ref or shared_ptr stay
// shared, as the scene and asset objects they point to are not the record's own.

#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace CEUtilities::Helpers {

class ReflectionHelper {
public:
  template <class T>
  static T DoCopy(const T& value) {
    if constexpr (IsUniquePtr<T>::value) {
      using Element = typename T::element_type;
      return value ? std::make_unique<Element>(DoCopy(*value)) : nullptr;
    } else if constexpr (IsVector<T>::value) {
      T out;
      out.reserve(value.size());
      for (const auto& e : value) out.push_back(DoCopy(e));
      return out;
    } else if constexpr (std::is_copy_constructible_v<T>) {
      return value; // values, strings, shared engine objects, and records of those
    } else {
      static_assert(std::is_copy_constructible_v<T>, "Unknown type: a member that can be neither copied nor shared");
    }
  }

  // Rejects a null source with "Object cannot be null".
  template <class T>
  static std::unique_ptr<T> DeepCopy(const T* source) {
    if (!source) throw std::invalid_argument("Object cannot be null");
    return std::make_unique<T>(DoCopy(*source));
  }

private:
  template <class T>
  struct IsUniquePtr : std::false_type {};
  template <class T, class D>
  struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};
  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
};

} // namespace CEUtilities::Helpers
