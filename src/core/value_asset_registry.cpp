/*
 * Keeps one map from name to shared asset, which getOrCreate fills and both typed and untyped
 * lookups read through findAny.
 */
#include "core/value_asset_registry.h"

#include "platform/engine/log.h"

ValueAssetRegistry& ValueAssetRegistry::instance() {
  static ValueAssetRegistry registry;
  return registry;
}

std::shared_ptr<ValueAssetBase> ValueAssetRegistry::findAny(std::string_view name) const {
  // The map's transparent comparison lets a string_view be looked up without building a string.
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second;
}

// Returns copies in the map's sorted order.
std::vector<std::string> ValueAssetRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(assets_.size());
  for (const auto& [name, asset] : assets_) out.push_back(name);
  return out;
}

void ValueAssetRegistry::reportKindClash(std::string_view name) {
  engine::Log::error("Value asset \"" + std::string(name) + "\" already exists with another value type");
}
