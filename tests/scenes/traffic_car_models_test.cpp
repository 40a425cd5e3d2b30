// The traffic's car models: every variant builds the parts the AI car switches (lamps off,
// smoke hidden, a body box that fits the drawn body), shapes share their meshes and paints their
// materials, and a row of the shapes drawn offscreen shows each car and its lit lamps.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "platform/rendering.h"
#include "platform/window.h"
#include "scenes/prefabs/traffic_car_models.h"
#include "support/engine_test.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The argument must exist and carry a MeshRenderer. The checks are EXPECT because ASSERT returns
// without a value, which a function returning a reference cannot do.
const platform::MeshRenderer& rendererOf(const GameObject* g) {
  EXPECT_NE(g, nullptr);
  const auto* r = g->getComponent<platform::MeshRenderer>();
  EXPECT_NE(r, nullptr) << g->name();
  return *r;
}

struct Built {
  GameObject* car;
  scenes::TrafficCarParts parts;
};

// Every call makes a separate car, so two builds of one variant can be compared for what they
// share. The number goes on unwrapped, which lets a test pass one beyond the count.
Built build(int variant) {
  GameObject& car = GameObject::create("Car" + std::to_string(variant));
  return {&car, scenes::buildTrafficCarModel(car, variant)};
}
// The mesh's address stands for the shape: two cars are of one shape exactly when these pointers
// are equal.
const platform::Mesh* bodyOf(const Built& b) { return rendererOf(b.parts.model).mesh().get(); }

class TrafficCarModelsTest : public testing_support::EngineTest {};

TEST_F(TrafficCarModelsTest, EveryVariantBuildsItsPartsUnderTheCarWithTheLampsOff) {
  for (int v = 0; v < scenes::trafficCarModelCount(); ++v) {
    SCOPED_TRACE(scenes::trafficCarModelName(v));
    const Built b = build(v);
    const scenes::TrafficCarParts& p = b.parts;
    // ASSERT rather than EXPECT, as each part is dereferenced right after. A failure ends the
    // test, and the variants that follow go unchecked.
    for (GameObject* part : {p.model, p.indicatorLights, p.dimmers, p.smoke}) {
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->transform().parent(), &b.car->transform()) << part->name();
    }
    EXPECT_TRUE(p.model->activeSelf());
    ASSERT_EQ(p.indicatorLights->transform().childCount(), 2);
    for (int side = 0; side < 2; ++side) {
      const GameObject& lamps = p.indicatorLights->transform().child(side)->gameObject();
      EXPECT_FALSE(lamps.activeSelf()) << lamps.name();
      // Child 0 lights the left side (x < 0), child 1 the right, at both the front and the rear.
      const platform::Bounds box = rendererOf(&lamps).mesh()->bounds();
      EXPECT_EQ(box.center.x < 0, side == 0) << lamps.name();
      // One mesh holds a side's front and rear lamps, so its bounds must come near both ends of
      // the car. With a half length of 2.2 they must pass 1.9 in front and -1.9 behind.
      EXPECT_GT(box.max().z, p.colliderHalfExtents.z - 0.3f) << lamps.name();
      EXPECT_LT(box.min().z, -p.colliderHalfExtents.z + 0.3f) << lamps.name();
      // The glow belongs to the material even while the lamps are off; switching them is only a
      // matter of activating the object.
      EXPECT_GT(rendererOf(&lamps).material()->emission, 0.5f);
    }
    EXPECT_FALSE(p.dimmers->activeSelf());
    const platform::Bounds flash = rendererOf(p.dimmers).mesh()->bounds();
    // Here the nearest edge is tested, not the farthest, so the whole mesh must lie at the front.
    // The two x checks then make it span both sides.
    EXPECT_GT(flash.min().z, p.colliderHalfExtents.z - 0.3f) << "the flash lamps sit at the front";
    EXPECT_LT(flash.min().x, 0);
    EXPECT_GT(flash.max().x, 0);
    EXPECT_FALSE(p.smoke->activeSelf());
    EXPECT_NE(p.smoke->getComponent<platform::ParticleSystem>(), nullptr);

    // Four wheels standing on the road inside the body's width, two at each end.
    std::set<float> axles;
    for (engine::Transform* w : p.wheels) {
      ASSERT_NE(w, nullptr);
      // A wheel whose centre is as high as its radius touches y = 0 of its parent: radius 0.3,
      // centre at 0.3, lowest point at 0.
      EXPECT_FLOAT_EQ(w->localPosition().y, p.wheelRadius);
      EXPECT_LE(std::abs(w->localPosition().x), p.colliderHalfExtents.x);
      // The set merges only exactly equal values, so wheels of one axle must have the very same z
      // or the count goes above two.
      axles.insert(w->localPosition().z);
      EXPECT_NE(rendererOf(&w->gameObject()).mesh(), nullptr);
    }
    EXPECT_EQ(axles.size(), 2u);
    EXPECT_GT(*axles.rbegin(), 0);
    EXPECT_LT(*axles.begin(), 0);

    // The body box is a car's and wraps the drawn body closely.
    const Vec3 half = p.colliderHalfExtents;
    EXPECT_GT(half.z * 2, 3.2f);
    EXPECT_LT(half.z * 2, 6.2f);
    EXPECT_GT(half.x * 2, 1.5f);
    EXPECT_LT(half.x * 2, 2.2f);
    EXPECT_GT(half.y * 2, 0.9f);
    EXPECT_LT(half.y * 2, 2.4f);
    const platform::Bounds body = bodyOf(b)->bounds();
    EXPECT_NEAR(body.size.z, 2 * half.z, 0.4f);
    EXPECT_NEAR(body.size.x, 2 * half.x, 0.6f); // the mirrors stand out
    // The drawn roof may rise above the box but not end more than 0.05 below its top. For a centre
    // at 0.8 and a half height of 0.6, the box runs from 0.2 to 1.4: the body must reach above
    // 1.35 and begin between 0.1 and 0.3.
    EXPECT_GT(body.max().y, p.colliderCenter.y + half.y - 0.05f);
    EXPECT_NEAR(body.min().y, p.colliderCenter.y - half.y, 0.1f);
    EXPECT_LT(p.colliderCenter.y - half.y, 0.4f) << "the box reaches down to the sills";
  }
}

TEST_F(TrafficCarModelsTest, ShapesDifferInTheirBoxAndPaintsWithinAShape) {
  // Every variant's shape is its body mesh; one box per shape, another for every other shape.
  std::map<const platform::Mesh*, Vec3> boxOfShape;
  std::map<const platform::Mesh*, std::set<const platform::Material*>> paintsOfShape;
  for (int v = 0; v < scenes::trafficCarModelCount(); ++v) {
    const Built b = build(v);
    const platform::Mesh* shape = bodyOf(b);
    // emplace leaves an existing entry alone, so each later car of a shape is compared with the
    // box of the first one built.
    const auto [at, fresh] = boxOfShape.emplace(shape, b.parts.colliderHalfExtents);
    if (!fresh) {
      EXPECT_EQ(at->second, b.parts.colliderHalfExtents) << scenes::trafficCarModelName(v);
    }
    // Paints are told apart by material address, not colour. insert reports false when an earlier
    // variant of this shape already used the same material.
    const bool newPaint = paintsOfShape[shape].insert(rendererOf(b.parts.model).material().get()).second;
    EXPECT_TRUE(newPaint) << scenes::trafficCarModelName(v) << " repeats a paint of its shape";
  }
  EXPECT_GE(boxOfShape.size(), 8u);
  // Starting the inner loop after a checks each pair once, 28 pairs for eight shapes. Boxes count
  // as different as soon as one of their three extents differs.
  for (auto a = boxOfShape.begin(); a != boxOfShape.end(); ++a)
    for (auto c = std::next(a); c != boxOfShape.end(); ++c)
      EXPECT_NE(a->second, c->second) << a->first->name() << " and " << c->first->name() << " have one box";
}

TEST_F(TrafficCarModelsTest, CarsOfAShapeShareMeshesAndCarsOfAPaintShareMaterials) {
  const int count = scenes::trafficCarModelCount();
  const Built first = build(0), again = build(count), sameShape = build(0);
  // A variant past the end or before the start wraps around.
  EXPECT_EQ(scenes::trafficCarModelName(count), scenes::trafficCarModelName(0));
  EXPECT_EQ(scenes::trafficCarModelName(-1), scenes::trafficCarModelName(count - 1));
  std::set<std::string> names;
  for (int v = 0; v < count; ++v) EXPECT_TRUE(names.insert(scenes::trafficCarModelName(v)).second);

  // Lists the mesh addresses in a fixed order: body, flash lamps, both indicator sides, wheels.
  // Comparing two lists therefore matches each part with its counterpart.
  auto meshes = [](const Built& b) {
    std::vector<const platform::Mesh*> out{rendererOf(b.parts.model).mesh().get(),
                                           rendererOf(b.parts.dimmers).mesh().get()};
    for (int side = 0; side < 2; ++side)
      out.push_back(rendererOf(&b.parts.indicatorLights->transform().child(side)->gameObject()).mesh().get());
    for (engine::Transform* w : b.parts.wheels) out.push_back(rendererOf(&w->gameObject()).mesh().get());
    return out;
  };
  EXPECT_EQ(meshes(first), meshes(again));
  EXPECT_EQ(rendererOf(first.parts.model).materials(), rendererOf(again.parts.model).materials());
  // Another paint of the same shape: the meshes again, its own paint.
  for (int v = 1; v < count; ++v) {
    const Built other = build(v);
    // Variants of other shapes are passed over; only those drawn with variant 0's body mesh have
    // to share the rest.
    if (bodyOf(other) != bodyOf(first)) continue;
    EXPECT_EQ(meshes(other), meshes(first)) << scenes::trafficCarModelName(v);
    EXPECT_NE(rendererOf(other.parts.model).material(), rendererOf(first.parts.model).material());
  }
  EXPECT_EQ(meshes(sameShape), meshes(first));
}

TEST_F(TrafficCarModelsTest, PaintsAreMadeAgainAfterTheRunTimeMaterialsAreForgotten) {
  const Built before = build(0);
  // Held across the reset because its address and colour are compared with the new paint's at the
  // end.
  const platform::MaterialRef paint = rendererOf(before.parts.model).material();
  platform::Materials::resetToBuiltIns();
  // A builder that kept its own reference to the old paint would hand it out again here and fail
  // the first check below. The new one must also be registered under its name.
  const Built after = build(0);
  const platform::MaterialRef fresh = rendererOf(after.parts.model).material();
  EXPECT_NE(fresh, paint);
  EXPECT_EQ(platform::Materials::find(fresh->name()), fresh);
  EXPECT_EQ(fresh->color, paint->color);
}

// The first car of every shape in a row, seen from ahead and above, drawn offscreen. The
// picture is written to $BUSGAME_TRAFFIC_CARS_SHOT when set (to look at it).
class TrafficCarPicture : public testing_support::EngineTest {
protected:
  static constexpr int kWidth = 1200, kHeight = 520;
  TrafficCarPicture() {
    platform::PresentationConfig c;
    c.video = platform::VideoBackend::Offscreen;
    c.width = kWidth;
    c.height = kHeight;
    presentation_ = &platform::Presentation::install(eng(), c);
  }
  void SetUp() override {
    // The skip is here and not in the constructor because GTEST_SKIP returns from the function it
    // is in, which a constructor does not allow.
    if (!presentation_->hasGraphics()) GTEST_SKIP() << "no GL context: " << presentation_->backendError();
  }
  std::vector<std::uint8_t> picture() {
    // The frame must run first, so that objects switched or moved since the last picture are drawn
    // as they now stand.
    frames(1);
    int w = 0, h = 0;
    return presentation_->readPixels(w, h);
  }
  // The pixels that differ from `base`, and their mean colour in `base` and now.
  struct Change {
    int pixels = 0;
    Vec3 before{0, 0, 0}, after{0, 0, 0};
  };
  static Change change(const std::vector<std::uint8_t>& base, const std::vector<std::uint8_t>& now) {
    Change c;
    for (std::size_t i = 0; i + 3 < base.size() && i + 3 < now.size(); i += 4) {
      // Differences are summed over three channels, and the fourth byte is ignored. Going from
      // 100, 100, 100 to 107, 108, 108 gives 23 and is dropped as noise; one step more counts.
      const int d =
          std::abs(base[i] - now[i]) + std::abs(base[i + 1] - now[i + 1]) + std::abs(base[i + 2] - now[i + 2]);
      if (d < 24) continue;
      ++c.pixels;
      c.before += Vec3(base[i], base[i + 1], base[i + 2]) / 255.0f;
      c.after += Vec3(now[i], now[i + 1], now[i + 2]) / 255.0f;
    }
    // With no changed pixel both means stay zero, avoiding a division by zero. Otherwise they are
    // channel means from 0 to 1.
    if (c.pixels > 0) c.before /= static_cast<float>(c.pixels), c.after /= static_cast<float>(c.pixels);
    return c;
  }
  platform::Presentation* presentation_ = nullptr;
};

TEST_F(TrafficCarPicture, EveryShapeIsDrawnAndItsLitLampsShowOverTheLenses) {
  GameObject& camera = GameObject::create("Camera");
  camera.setTag("MainCamera");
  auto& cam = camera.addComponent<engine::Camera>();
  cam.backgroundColor = {0.55f, 0.68f, 0.82f, 1};
  cam.fieldOfView = 30;
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({50, 150, 0});
  sun.addComponent<platform::Light>().intensity = 1.1f;
  GameObject& ground = GameObject::create("Ground");
  ground.transform().setLocalScale({80, 1, 60});
  ground.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Plane),
                                              platform::Materials::find("Concrete"));

  // The shapes come first among the variants; one car per body mesh, in two staggered rows.
  std::vector<Built> cars;
  std::set<const platform::Mesh*> shapes;
  for (int v = 0; v < scenes::trafficCarModelCount(); ++v) {
    const Built b = build(v);
    // The first repeated body mesh ends the search, which relies on the shapes coming first. That
    // car is already built, so it is hidden to stay out of the pictures.
    if (!shapes.insert(bodyOf(b)).second) {
      b.car->setActive(false);
      break;
    }
    cars.push_back(b);
  }
  // Rounded up, so nine cars stand as five in front and four behind.
  const std::size_t perRow = (cars.size() + 1) / 2;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const float column = static_cast<float>(i % perRow) - static_cast<float>(perRow - 1) / 2;
    const bool back = i >= perRow;
    // The camera looks towards negative z, where positive x is on its left, so the minus sign
    // makes the row run left to right. With four to a row the first car stands at x = 7.8, and the
    // one behind it, half a column over, at 5.2.
    cars[i].car->transform().setPosition({-(column + (back ? 0.5f : 0.0f)) * 5.2f, 0, back ? -7.0f : 0.0f});
    cars[i].car->transform().setEulerAngles({0, 35, 0});
  }
  camera.transform().setPosition({0, 9, 22});
  camera.transform().lookAt(Vec3(0, 0.5f, -3));
  const auto all = picture();
  if (const char* path = std::getenv("BUSGAME_TRAFFIC_CARS_SHOT")) {
    std::string error;
    EXPECT_TRUE(presentation_->saveScreenshot(path, error)) << error;
  }
  for (const Built& b : cars) {
    // One car at a time is hidden and compared with the full picture, then shown again so the next
    // comparison differs by its own car alone.
    b.car->setActive(false);
    EXPECT_GT(change(all, picture()).pixels, 1500) << b.car->name() << " is drawn";
    b.car->setActive(true);
  }

  // Close to each car's front: the flash brightens both headlights, an indicator turns amber.
  for (const Built& b : cars) {
    SCOPED_TRACE(b.car->name());
    camera.transform().setPosition(b.car->transform().transformPoint({0, 2.2f, 7.5f}));
    camera.transform().lookAt(b.car->transform().transformPoint({0, 0.8f, 0}));
    // The camera has moved, so each car needs its own base picture, taken with all its lamps off.
    const auto front = picture();
    b.parts.dimmers->setActive(true);
    const Change flash = change(front, picture());
    // Switched off before the indicators are tried, since they are compared with the same unlit
    // base.
    b.parts.dimmers->setActive(false);
    EXPECT_GT(flash.pixels, 100);
    // The sum of the three channel means must rise by 0.3, an average of 0.1 per channel.
    EXPECT_GT(flash.after.x + flash.after.y + flash.after.z, flash.before.x + flash.before.y + flash.before.z + 0.3f);
    for (int side = 0; side < 2; ++side) {
      GameObject& lamps = b.parts.indicatorLights->transform().child(side)->gameObject();
      lamps.setActive(true);
      const Change amber = change(front, picture());
      lamps.setActive(false);
      EXPECT_GT(amber.pixels, 20) << lamps.name();
      // Amber is checked as red well above blue; the next check makes sure the lamp also got
      // brighter and did not just change hue.
      EXPECT_GT(amber.after.x, amber.after.z + 0.3f) << lamps.name();
      EXPECT_GT(amber.after.x + amber.after.y, amber.before.x + amber.before.y) << lamps.name();
    }
  }
}

} // namespace
