#pragma once
// The value assets of a run by name, so that the remote settings can find and overwrite the
// same objects the components hold. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/value_asset.h"

class ValueAssetRegistry {
public:
  static ValueAssetRegistry& instance();

  // Makes the asset with its authored value, or gives the one already made under that name.
  // Null (with an error log line) when the name is taken by an asset of another kind.
  template <class Asset>
  std::shared_ptr<Asset> getOrCreate(std::string_view name, typename Asset::ValueType authored) {
    if (std::shared_ptr<ValueAssetBase> existing = findAny(name)) {
      auto typed = std::dynamic_pointer_cast<Asset>(existing);
      if (!typed) reportKindClash(name);
      return typed;
    }
    auto asset = std::make_shared<Asset>(std::string(name), std::move(authored));
    assets_.emplace(asset->name(), asset);
    return asset;
  }

  // The asset of that name and kind, or null.
  template <class Asset>
  std::shared_ptr<Asset> find(std::string_view name) const {
    return std::dynamic_pointer_cast<Asset>(findAny(name));
  }

  std::shared_ptr<ValueAssetBase> findAny(std::string_view name) const;
  std::vector<std::string> names() const;
  // Forgets every asset (holders keep theirs); for a new run or a test.
  void clear() { assets_.clear(); }

private:
  static void reportKindClash(std::string_view name);

  std::map<std::string, std::shared_ptr<ValueAssetBase>, std::less<>> assets_;
};
