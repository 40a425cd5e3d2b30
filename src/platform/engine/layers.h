#pragma once
// Named layers (0..31) for ray masks and the collision matrix.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
  // -1 when no layer has that name.
  static int nameToLayer(std::string_view name);
  static std::string layerToName(int layer);
  // Names a layer; an empty name frees it. Out-of-range indices are logged and ignored.
  static void define(int layer, std::string name);
  // The bit mask of the named layers; unknown names add nothing.
  static unsigned getMask(std::initializer_list<std::string_view> names);
  static constexpr unsigned everything() { return 0xFFFFFFFFu; }
  static constexpr unsigned bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

} // namespace engine
