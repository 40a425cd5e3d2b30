#pragma once
// The engine button's label and the first screen's hint: the button reads START while the
// engine is off and STOP while it runs (or is cranking); the hint telling a new driver how to
// start the engine shows until the engine first starts.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class EngineStartPrompt : public engine::Behaviour {
public:
  static constexpr const char* kStartLabel = "START";
  static constexpr const char* kStopLabel = "STOP";

  engine::Ref<platform::Text> buttonLabel;
  engine::Ref<engine::GameObject> hint;

protected:
  void update() override;

private:
  bool started_ = false;
};
