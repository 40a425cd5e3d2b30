#pragma once
// Overwrites value assets with the remote settings. One persistent object (the newest wins);
// on its first frame it hears the analytics service's settings notification, and on each one
// it sets every listed asset from the setting of the asset's own name: strings as they come,
// ints and floats only when the text parses to a value above 0, bools when the text reads as
// a boolean; a text that does not parse leaves its asset as it was. Nothing is stored.

#include <memory>
#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/value_asset.h"
#include "platform/engine.h"

class RemoteConfigController : public engine::Behaviour {
public:
  enum class Keys {
    Ads_InGame = 0,
    PriceMultiple = 1,
    LevelClearRewardMultiple = 2,
    RewardedAdMultiple = 3,
    TestAds = 4,
    Ads_AD = 5,
    Ads_UN = 6
  };
  static const char* keyName(Keys key);

  static inline engine::Ref<RemoteConfigController> Instance;

  std::vector<std::shared_ptr<StringValue>> stringValuesRC;
  std::vector<std::shared_ptr<IntValue>> intValuesRC;
  std::vector<std::shared_ptr<FloatValue>> floatValuesRC;
  std::vector<std::shared_ptr<BoolValue>> boolValuesRC;
  std::shared_ptr<GameEvent> onRemoteConfigDownload;

  // Makes the game's remote-tunable values (one per key, with its built-in value) in the registry.
  static void registerGameValues();
  // Lists every asset of the registry under its kind (the game's remote-tunable values).
  void listRegisteredAssets();
  void MyOnRemoteConfigsUpdateFunction();

protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

private:
  int subscription_ = 0;
};
