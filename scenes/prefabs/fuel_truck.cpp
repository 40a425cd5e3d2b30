/*
 * Builds the emergency fuel delivery: the tanker model, the roadside scenery and the timed
 * cutscene in which the tanker arrives. The cutscene's root is built inactive, and activating it
 * starts the timeline, which drives the camera, tanker, fade and caption from one clock. At the
 * end a signal has the FuelBarController spawn the real truck, then the finished event hides the
 * cutscene and opens the refuelling menu. The cutscene and the spawned truck share one model
 * function, so they look alike.
 */
#include "scenes/prefabs/fuel_truck.h"

#include <algorithm>

#include "platform/camera_rig.h"
#include "platform/rendering.h"
#include "platform/timeline.h"
#include "platform/tween.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr int kCutsceneCameraPriority = 30; // above the chase and destination views
constexpr double kFadeSeconds = 0.6;
constexpr double kDriveStart = 0.4;
constexpr double kDriveSeconds = 4.0;
// The drive ends at 0.4 + 4.0 = 4.4 s, and the closing fade starts at 5.2 - 0.6 = 4.6 s, so the
// tanker is seen standing for a moment. Keep that order when changing any of these times.
constexpr double kCutsceneSeconds = 5.2;
// The tanker backs up from far ahead to where the spawned truck will stand.
const Vec3 kDriveFrom{0, 0, 75.0f};
const Vec3 kDriveTo{0, 0, FuelBarController::kTruckAhead};

// Both tankers ask for the same names and so share their materials. The colour and glow count for
// the first request of a name alone.
platform::MaterialRef mat(const char* name, platform::Color c, float glow = 0.0f) {
  if (auto existing = platform::Materials::find(name)) return existing;
  auto m = platform::Materials::create(name, c);
  m->emission = glow;
  return m;
}

// The front is at +z. The last number of each shape picks its entry in the material list below, so
// the two must keep the same order.
GameObject& tankerModel(const std::string& name, engine::Transform* parent) {
  GameObject& g = GameObject::create(name, parent);
  auto mesh = std::make_shared<platform::Mesh>("FuelTanker");
  mesh->add(PrimitiveShape::Box, {0, 0.9f, 0}, {2.2f, 0.3f, 8.6f}, 3);     // chassis
  mesh->add(PrimitiveShape::Box, {0, 1.9f, 3.3f}, {2.3f, 2.0f, 2.0f}, 0);  // cab
  mesh->add(PrimitiveShape::Box, {0, 2.3f, 4.3f}, {2.1f, 0.8f, 0.05f}, 2); // windscreen
  // Turned to lie along z, the tank reaches from -4 to 2 and stops just short of the cab, whose
  // back is at 2.3.
  mesh->add(PrimitiveShape::Cylinder, {0, 2.1f, -1.0f}, {1.1f, 6.0f, 1.1f}, 1,
            engine::quatFromEuler({90, 0, 0})); // tank
  for (float z : {2.9f, -1.6f, -3.2f})
    for (float x : {-1.05f, 1.05f})
      mesh->add(PrimitiveShape::Cylinder, {x, 0.5f, z}, {0.5f, 0.35f, 0.5f}, 3, engine::quatFromEuler({0, 0, 90}));
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({mat("TankerCab", {0.9f, 0.45f, 0.1f, 1}), mat("TankerTank", {0.85f, 0.86f, 0.88f, 1}),
                  mat("TankerGlass", {0.3f, 0.45f, 0.55f, 1}, 0.2f), mat("TankerDark", {0.12f, 0.12f, 0.13f, 1})});
  return g;
}

// Moves its bound transform (in its parent's space) from a clip's start point to its end point
// over the clip, easing in and out; the strongest clip drives.
struct DriveLeg {
  // Both points are in the space of the moving object's parent, here the cutscene's root.
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};
};
class DriveTrack : public platform::Track<engine::Transform, DriveLeg> {
protected:
  // Positions are not blended between clips. The input with the greatest weight wins, and on a tie
  // the earlier one stays. When no clip has weight, nothing is written, so the tanker remains
  // where the drive left it until the cutscene ends.
  void mix(engine::Transform* bound, const std::vector<platform::MixInput<DriveLeg>>& inputs) override {
    if (!bound) return;
    const platform::MixInput<DriveLeg>* strongest = nullptr;
    for (const auto& in : inputs)
      if (in.weight > 0.0f && (!strongest || in.weight > strongest->weight)) strongest = &in;
    // A zero duration must not reach the division below.
    if (!strongest || strongest->duration <= 0.0) return;
    // Progress through the clip, held to 0 to 1. At 2.4 s into the cutscene the clip is at 2.0 of
    // 4.0 s, so t is 0.5 and the tanker is midway between its end points.
    const float t = static_cast<float>(std::clamp(strongest->localTime / strongest->duration, 0.0, 1.0));
    const float eased = platform::evaluateEase(platform::Ease::InOutSine, t);
    bound->setLocalPosition(glm::mix(strongest->values->from, strongest->values->to, eased));
  }
};

} // namespace

// Unlike the cutscene's tanker, this one is left at its built scale, without kTruckScale.
engine::TemplateRef emergencyFuelTruckTemplate() {
  return engine::makeTemplate("EmergencyFuelTruck",
                              []() -> GameObject& { return tankerModel("EmergencyFuelTruck", nullptr); });
}

engine::TemplateRef fuelCutsceneEnvironmentTemplate() {
  return engine::makeTemplate("FuelCutsceneEnvironment", []() -> GameObject& {
    GameObject& root = GameObject::create("FuelCutsceneEnvironment");
    auto mesh = std::make_shared<platform::Mesh>("FuelCutsceneRoadside");
    // Rows of pines and boulders along both verges of the stretch the tanker drives.
    for (int i = 0; i < 12; ++i) {
      // Twelve rows, 8 apart, run from z = -10 to 78 and so cover the whole drive from 75 inwards.
      const float z = -10.0f + 8.0f * static_cast<float>(i);
      for (float side : {-1.0f, 1.0f}) {
        // The remainder runs 0, 2, 4, 1, 3 and repeats, which staggers the trees between 11 and 15
        // from the centre line. It looks irregular yet comes out the same each time.
        const float x = side * (11.0f + static_cast<float>((i * 7) % 5));
        mesh->add(PrimitiveShape::Cylinder, {x, 1.5f, z}, {0.4f, 3.0f, 0.4f}, 0);
        mesh->add(PrimitiveShape::Sphere, {x, 4.6f, z}, {3.2f, 4.4f, 3.2f}, 1);
        mesh->add(PrimitiveShape::Sphere, {x - side * 3.0f, 0.5f, z + 3.5f}, {1.8f, 1.1f, 1.5f}, 2);
      }
    }
    auto& r = root.addComponent<platform::MeshRenderer>();
    r.setMesh(mesh);
    r.setMaterials({mat("RoadsideTrunk", {0.4f, 0.27f, 0.16f, 1}), mat("RoadsidePine", {0.16f, 0.42f, 0.2f, 1}),
                    mat("RoadsideRock", {0.52f, 0.5f, 0.47f, 1})});
    return root;
  });
}

GameObject& buildFuelTruckCutscene(FuelBarController& fuel, platform::Image& fade, platform::Text& caption) {
  GameObject& root = GameObject::create("FuelTruckCutscene");
  // Goes first: the sequencer added below plays on awake, and with an active root it could start
  // before its tracks are in place.
  root.setActive(false);
  GameObject& truck = tankerModel("ArrivingTanker", &root.transform());
  truck.transform().setLocalScale(Vec3(FuelBarController::kTruckScale));
  truck.transform().setLocalPosition(kDriveFrom);
  // The tanker and the camera start hidden because the activation tracks show them for the span of
  // their clips.
  truck.setActive(false);

  GameObject& camObj = GameObject::create("CutsceneCamera", &root.transform());
  camObj.transform().setLocalPosition({-9.0f, 5.0f, -6.0f});
  auto& cam = camObj.addComponent<platform::VirtualCamera>();
  cam.priority = kCutsceneCameraPriority;
  cam.farClipPlane = 1500;
  cam.setLookAt(&truck.transform());
  camObj.setActive(false);

  auto& seq = root.addComponent<platform::TimelineSequencer>();
  seq.playOnAwake = true;
  seq.setDuration(kCutsceneSeconds);
  auto& camTrack = seq.addTrack<platform::ActivationTrack>("Camera");
  camTrack.binding = camObj;
  camTrack.addClip(0.0, kCutsceneSeconds);
  auto& truckTrack = seq.addTrack<platform::ActivationTrack>("Tanker");
  truckTrack.binding = truck;
  // From 0.4 s to the very end, so the tanker appears as it begins to move and is still there when
  // the picture goes black.
  truckTrack.addClip(kDriveStart, kCutsceneSeconds - kDriveStart);
  auto& drive = seq.addTrack<DriveTrack>("Drive");
  drive.binding = truck.transform();
  drive.addClip(kDriveStart, kDriveSeconds, {kDriveFrom, kDriveTo});
  auto& fadeTrack = seq.addTrack<platform::ScreenFadeTrack>("Fade");
  fadeTrack.binding = fade;
  const platform::Color black{0, 0, 0, 1};
  // The last two arguments ease the clip in and out. This one starts fully black and clears over
  // 0.6 s, while the next does the reverse and reaches black at 5.2 s.
  fadeTrack.addClip(0.0, kFadeSeconds, black, 0.0, kFadeSeconds);
  fadeTrack.addClip(kCutsceneSeconds - kFadeSeconds, kFadeSeconds, black, kFadeSeconds, 0.0);
  auto& text = seq.addTrack<platform::TextChangeTrack>("Caption");
  text.binding = caption;
  text.addClip(0.5, 2.5, "The fuel truck is on its way...");
  text.addClip(3.0, kCutsceneSeconds - 3.0, "Fuel truck arrived!");

  engine::Ref<FuelBarController> f(fuel);
  engine::Ref<GameObject> self(root);
  // Fires at the last moment, when the screen is black, so the change from the cutscene's tanker
  // to the spawned truck is not seen.
  seq.addTrack<platform::SignalTrack>("Signals").addSignal(kCutsceneSeconds, "generateFuelTruckNearPlayer", [f] {
    if (f) f->generateFuelTruckNearPlayer();
  });
  // The cutscene ends: the refuelling menu runs as at a pump, from the truck.
  seq.finished.addListener([f, self] {
    // Hiding the root also takes away the cutscene's camera and tanker, and it happens before the
    // menu opens.
    if (self) self->setActive(false);
    if (f) f->showFuelRefillingMenu();
  });
  // The controller receives the inactive root along with templates for the truck and scenery,
  // which are not instantiated here.
  fuel.cutScenceForFuel = root;
  fuel.emergencyTruckPrefab = emergencyFuelTruckTemplate();
  fuel.cutSceneEnvrt = fuelCutsceneEnvironmentTemplate();
  return root;
}

} // namespace scenes
