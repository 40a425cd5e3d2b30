#pragma once
// A camera: what the renderer draws from. Game code switches cameras on and off and changes
// their lens; the renderer draws every enabled camera in depth order.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1; // fractions of the screen
};

// Forward lights every pixel with the sun, lamps and shadows; VertexLit is the cheap path of
// low-end devices (no shadow map, no lamps).
enum class RenderingPath { Forward, VertexLit };

class Camera : public Behaviour {
public:
  float fieldOfView = 60.0f; // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f; // higher draws later (on top)
  ViewportRect rect;
  Vec4 backgroundColor{0.49f, 0.66f, 0.85f, 1.0f};
  bool clearDepthOnly = false;
  unsigned cullingMask = 0xFFFFFFFFu;
  // Drawn into the named texture instead of the screen (minimap, rear-view mirror), when set.
  std::string targetTexture;
  RenderingPath renderingPath = RenderingPath::Forward;
  bool drawsLensFlares = true; // the lens-flare layer: lamps' glows are drawn through this camera
  bool orthographic = false;
  float orthographicSize = 5.0f;

  // The first enabled camera tagged "MainCamera".
  static Camera* main();
};

} // namespace engine
