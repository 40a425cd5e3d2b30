#pragma once
// A button to another of the studio's games: opens its store page by identifier.

#include <string>

#include "platform/engine.h"

class CrossPromoButton : public engine::Behaviour {
public:
  std::string bundleID; // the other game's store identifier

  void HandleClick();
  void OpenUrl(const std::string& url);
  // The store page address for an identifier.
  static std::string storeUrl(const std::string& bundleID);
};
