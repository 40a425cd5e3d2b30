/*
 * Keeps one process-wide table of 32 layer names, filled with defaults on first use, and
 * translates between names, indices and bit masks.
 */
#include "platform/engine/layers.h"

#include <array>

#include "platform/engine/log.h"

namespace engine {

namespace {
std::array<std::string, 32>& names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
} // namespace

int LayerMask::nameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this an empty name would match a free slot such
  // as 3.
  if (name.empty()) return -1;
  const auto& n = names();
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::layerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return names()[static_cast<size_t>(layer)];
}

void LayerMask::define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) {
    Log::error("Layer index " + std::to_string(layer) + " is out of range 0..31");
    return;
  }
  names()[static_cast<size_t>(layer)] = std::move(name);
}

unsigned LayerMask::getMask(std::initializer_list<std::string_view> list) {
  unsigned mask = 0;
  // An unknown name becomes -1, whose bit is 0. With the default names, Water and UI give 16 | 32
  // = 48.
  for (std::string_view n : list) mask |= bit(nameToLayer(n));
  return mask;
}

} // namespace engine
