#pragma once
// A traffic car far from the camera is drawn as a plain stand-in of a dozen primitives instead
// of its detailed model: most of a population drives where it covers a few pixels.

#include "platform/engine.h"

namespace scenes {

// Swaps `nearModel` for `farModel` beyond `farFrom` metres of the main camera, and back once
// the car comes `margin` nearer than that, so a car at the edge does not flicker between them.
// Without a main camera the detailed model stays.
class TrafficCarDetail : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> nearModel, farModel;
  float farFrom = 70.0f;
  float margin = 8.0f;

  bool showingFar() const { return far_; }

protected:
  void lateUpdate() override;

private:
  bool far_ = false;
};

} // namespace scenes
