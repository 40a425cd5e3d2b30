// Pixels of lines, glows, world sprites, particles and world text: drawn while enabled,
// gone when their component is disabled.

#include <functional>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using presentation_test::GlTest;

class RenderEffects : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // The settings are one shared object, so a test starts from the defaults whatever the one
    // before it changed. Fog goes off too, as it would mix its colour into the pixels.
    platform::RenderSettings::current() = {};
    platform::RenderSettings::current().fog = false;
  }
  // A camera 10 m above the origin looking straight down.
  void topDown() {
    // A black background makes any light that brightness() finds come from the effect under test.
    engine::Camera& cam = camera({0, 0, 0, 1});
    cam.transform().setPosition({0, 10, 0});
    // Pitching by 90 degrees turns the view down and leaves world z running up the picture, so the
    // line from z -5 to 5 passes through the centre.
    cam.transform().setEulerAngles({90, 0, 0});
  }
  // The brightest channel at the centre and in a small cross around it.
  float brightness() {
    // Nine pixels are read, at offsets -2, 0 and 2 both ways, and the strongest channel wins. A
    // gap between letter strokes therefore does not hide an effect, while a low result means that
    // all nine are dark.
    float best = 0;
    for (int dx : {-2, 0, 2})
      for (int dy : {-2, 0, 2}) {
        const platform::Color c = pres().pixel(kWidth / 2 + dx, kHeight / 2 + dy);
        best = std::max({best, c.x, c.y, c.z});
      }
    return best;
  }
};

TEST_F(RenderEffects, EffectsDrawWhileEnabledAndVanishWhenDisabled) {
  struct Case {
    const char* name;
    // Returning the base class lets the loop switch off any kind of effect with the same
    // setEnabled().
    std::function<engine::Behaviour&()> make;
  };
  const Case cases[] = {
      {"route line",
       []() -> engine::Behaviour& {
         auto& l = GameObject::create("Route").addComponent<platform::LineRenderer>();
         l.setPositionCount(2);
         l.setPosition(0, {0, 0, -5});
         l.setPosition(1, {0, 0, 5});
         l.width = 1;
         l.color = {1, 1, 1, 1};
         return l;
       }},
      {"glow",
       []() -> engine::Behaviour& {
         auto& f = GameObject::create("Lamp").addComponent<platform::LensFlare>();
         f.brightness = 1;
         f.size = 3;
         return f;
       }},
      {"world sprite",
       []() -> engine::Behaviour& {
         GameObject& go = GameObject::create("Sign");
         go.transform().setEulerAngles({90, 0, 0}); // its face looks up at the camera
         auto& s = go.addComponent<platform::SpriteRenderer>();
         s.sprite = "Square";
         s.size = {2, 2};
         return s;
       }},
      {"particles",
       []() -> engine::Behaviour& {
         auto& p = GameObject::create("Smoke").addComponent<platform::ParticleSystem>();
         // Without playing on awake, the particles come from emit(3). Zero speed keeps them from
         // flying off, and a lifetime of 100 outlasts the frames drawn here.
         p.playOnAwake = false;
         p.startSpeed = 0;
         p.startSize = p.endSize = 2;
         p.startColor = p.endColor = {1, 1, 1, 1};
         p.startLifetime = 100;
         p.emit(3);
         return p;
       }},
      {"world text",
       []() -> engine::Behaviour& {
         GameObject& go = GameObject::create("Plate");
         go.transform().setEulerAngles({90, 0, 0});
         auto& t = go.addComponent<platform::WorldText>();
         t.text = "#####";
         t.characterSize = 3;
         return t;
       }},
  };
  topDown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Behaviour& b = c.make();
    frames(1);
    EXPECT_GT(brightness(), 0.5f);
    b.setEnabled(false);
    frames(1);
    EXPECT_LT(brightness(), 0.05f);
    // The next effect goes to the same spot, so this object leaves first; b must not be used
    // afterwards.
    engine::Engine::current().destroyNow(&b.gameObject());
  }
}

TEST_F(RenderEffects, GlowBrightnessZeroShowsNothingAndLineWithoutPointsNothing) {
  topDown();
  auto& f = GameObject::create("Lamp").addComponent<platform::LensFlare>();
  f.brightness = 0;
  auto& l = GameObject::create("Route").addComponent<platform::LineRenderer>();
  // One point makes no segment, so the line has nothing to draw although its component stays
  // enabled, like the flare with brightness 0.
  l.setPositionCount(1);
  frames(1);
  EXPECT_LT(brightness(), 0.05f);
}

TEST_F(RenderEffects, CullingMaskHidesOtherLayers) {
  engine::Camera& cam = camera({0, 0, 0, 1});
  GameObject& go = GameObject::create("Box");
  go.transform().setPosition({0, 0, 5});
  go.setLayer(3);
  auto m = platform::Materials::create("White", {1, 1, 1, 1});
  m->shader = "Unlit/Color";
  go.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Sphere), m);
  frames(1);
  EXPECT_GT(centre().x, 0.9f);
  // 1u << 3 is 8, the bit of layer 3. Inverting it clears that bit and keeps the other layers, so
  // the sphere vanishes though its object is untouched.
  cam.cullingMask = ~(1u << 3);
  frames(1);
  EXPECT_LT(centre().x, 0.05f);
}

} // namespace
