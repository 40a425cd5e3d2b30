#pragma once
// Authored values shared by reference (std::shared_ptr) between components. A change made at
// run time, for example by the remote settings, is seen by every holder of the same asset.
// Values live in memory only: every run starts from the authored value. The name is the key
// the remote settings look the asset up by (see ValueAssetRegistry).

#include <string>
#include <utility>

class ValueAssetBase {
public:
  explicit ValueAssetBase(std::string name) : name_(std::move(name)) {}
  virtual ~ValueAssetBase() = default;
  ValueAssetBase(const ValueAssetBase&) = delete;
  ValueAssetBase& operator=(const ValueAssetBase&) = delete;

  const std::string& name() const { return name_; }

private:
  std::string name_;
};

template <class T>
class ValueAsset : public ValueAssetBase {
public:
  using ValueType = T;

  ValueAsset(std::string name, T authored) : ValueAssetBase(std::move(name)), value(std::move(authored)) {}

  T GetValue() const { return value; }
  void SetValue(T input) { value = std::move(input); }

  T value;
};

class BoolValue final : public ValueAsset<bool> {
public:
  using ValueAsset::ValueAsset;
};

class IntValue final : public ValueAsset<int> {
public:
  using ValueAsset::ValueAsset;
};

class FloatValue final : public ValueAsset<float> {
public:
  using ValueAsset::ValueAsset;
};

class StringValue final : public ValueAsset<std::string> {
public:
  using ValueAsset::ValueAsset;
};
