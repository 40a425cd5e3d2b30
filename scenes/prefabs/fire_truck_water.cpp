/*
 * Builds the fire truck's roof cannon with its timeline, and places the hydrants and burning
 * kiosks that levels list. A finished parking at a fire stop asks the stop to play the truck's
 * water sequence and starts a timer that puts the flames out. Entering a hydrant's trigger starts
 * its fill task, whose events freeze and release the player's vehicle. The cannon and the stops
 * never refer to each other directly: they meet through the truck's PassengerEnterExitController,
 * which must exist before the cannon is added. The callbacks hold Refs and test them, since
 * objects may be gone when a callback runs.
 */
#include "scenes/prefabs/fire_truck_water.h"

#include "content/json_reader.h"
#include "core/event_components.h"
#include "driving/fill_tank_controller.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/timeline.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_enter_exit_controller.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The sequence: the cannon turns to the kerb, sprays, and turns back while the stop holds the
// truck (the stop gives it back about 2.7 s after it arrives).
constexpr double kSwingStart = 0.0, kSwingSeconds = 2.7, kSwingEase = 0.5;
// The spray starts at 0.5 s, just as the swing's ease-in ends and the cannon faces the kerb. It
// stops at 2.3 s, shortly after the ease-out has begun at 2.7 - 0.5 = 2.2 s. Changing the swing
// times means moving these too.
constexpr double kSprayFrom = 0.5, kSprayUntil = 2.3;
// Earlier than kSprayUntil, so water is still falling when the fire dies.
constexpr float kFireOutAfter = 2.0f; // seconds after the truck arrives

// Materials are shared by name: the first call for a name sets its colour and glow, and later
// calls get that material back with their own values ignored. A different look therefore needs a
// new name.
platform::MaterialRef mat(const char* name, platform::Color c, float glow = 0.0f) {
  if (auto existing = platform::Materials::find(name)) return existing;
  auto m = platform::Materials::create(name, c);
  m->emission = glow;
  return m;
}

// Turns its bound transform by the weighted blend of its clips' angles with its resting angles.
class SwingTrack : public platform::Track<engine::Transform, Vec3> {
protected:
  // Clip angles are summed by weight, and the rest pose fills whatever weight is missing up to 1.
  // Halfway through the ease, a 90 degree clip at weight 0.5 over a zero rest gives 45 degrees.
  // With no clip active the result is the rest pose itself, which is how the cannon comes back.
  void mix(engine::Transform* bound, const std::vector<platform::MixInput<Vec3>>& inputs) override {
    if (!bound) return;
    Vec3 euler{0, 0, 0};
    float total = 0.0f;
    for (const auto& in : inputs) {
      euler += *in.values * in.weight;
      total += in.weight;
    }
    // The cap at 1 keeps the share of the rest pose from going negative when overlapping clips add
    // up to more than 1.
    euler += rest * (1.0f - std::min(total, 1.0f));
    bound->setLocalEulerAngles(euler);
  }

public:
  // Local Euler angles in degrees. The cannon leaves this at zero, which matches the unrotated
  // transform it is created with.
  Vec3 rest{0, 0, 0};
};

// Shared by the cannon and the hydrants. It does not start by itself and loops once started, so
// its owner has to both play and stop it. At 140 particles a second living 1.1 s, about 154 are
// alive at once, well under the cap of 400.
void waterSpray(platform::ParticleSystem& p) {
  p.playOnAwake = false;
  p.loop = true;
  p.emissionRate = 140.0f;
  p.startLifetime = 1.1f;
  p.startSpeed = 11.0f;
  p.spreadAngle = 5.0f;
  p.startSize = 0.22f;
  p.endSize = 0.9f;
  p.startColor = {0.72f, 0.86f, 1.0f, 0.9f};
  p.endColor = {0.9f, 0.96f, 1.0f, 0.0f};
  p.gravity = {0, -9.81f, 0};
  p.maxParticles = 400;
}

void flames(platform::ParticleSystem& p, bool smoke) {
  p.playOnAwake = true;
  p.loop = true;
  p.emissionRate = smoke ? 18.0f : 45.0f;
  p.startLifetime = smoke ? 2.6f : 0.8f;
  p.startSpeed = smoke ? 2.2f : 2.8f;
  p.spreadAngle = smoke ? 18.0f : 25.0f;
  p.startSize = smoke ? 0.8f : 0.6f;
  p.endSize = smoke ? 3.0f : 0.15f;
  p.startColor = smoke ? platform::Color{0.25f, 0.25f, 0.27f, 0.7f} : platform::Color{1.0f, 0.55f, 0.1f, 1.0f};
  p.endColor = smoke ? platform::Color{0.4f, 0.4f, 0.42f, 0.0f} : platform::Color{1.0f, 0.15f, 0.05f, 0.0f};
  p.gravity = {0, smoke ? 0.4f : 1.5f, 0};
}

} // namespace

void addWaterCannon(GameObject& truck, const engine::VehicleDefinition& def) {
  GameObject& cannon = GameObject::create("WaterCannon", &truck.transform());
  // Just above the roof and 12% of the length ahead of the truck's origin: a truck 10 long gets it
  // 1.2 forward.
  cannon.transform().setLocalPosition({0, def.height + 0.05f, def.length * 0.12f});
  auto mesh = std::make_shared<platform::Mesh>("WaterCannon");
  mesh->add(PrimitiveShape::Cylinder, {0, 0.15f, 0}, {0.5f, 0.3f, 0.5f}, 0);
  mesh->add(PrimitiveShape::Cylinder, {0, 0.45f, 0.6f}, {0.16f, 1.3f, 0.16f}, 1, engine::quatFromEuler({60, 0, 0}));
  auto& r = cannon.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({mat("CannonBase", {0.3f, 0.3f, 0.32f, 1}), mat("CannonBarrel", {0.85f, 0.85f, 0.88f, 1})});

  // The nozzle at the barrel's end sprays along its up axis, tilted forward like the barrel.
  GameObject& nozzle = GameObject::create("Nozzle", &cannon.transform());
  // Matches the barrel's tip. The barrel is centred at (0, 0.45, 0.6), and half its length, 0.65,
  // tilted by 60 degrees adds about 0.33 up and 0.56 forward, giving roughly (0, 0.78, 1.16). Move
  // this along with the barrel. As a child of the cannon, the nozzle follows the swing.
  nozzle.transform().setLocalPosition({0, 0.8f, 1.15f});
  nozzle.transform().setLocalEulerAngles({60, 0, 0});
  auto& spray = nozzle.addComponent<platform::ParticleSystem>();
  waterSpray(spray);

  auto& seq = cannon.addComponent<platform::TimelineSequencer>();
  auto& swing = seq.addTrack<SwingTrack>("Swing");
  swing.binding = cannon.transform();
  // The kerb is on the driver's right.
  swing.addClip(kSwingStart, kSwingSeconds, Vec3(0, 90, 0), kSwingEase, kSwingEase);
  engine::Ref<platform::ParticleSystem> sprayRef(spray);
  auto& signals = seq.addTrack<platform::SignalTrack>("Spray");
  signals.addSignal(kSprayFrom, "SprayOn", [sprayRef] {
    if (sprayRef) sprayRef->play();
  });
  signals.addSignal(kSprayUntil, "SprayOff", [sprayRef] {
    if (sprayRef) sprayRef->stop();
  });
  // Looked up once, at build time: a truck without this component yet gets a cannon that the fire
  // stops cannot reach.
  if (auto* seats = truck.getComponent<PassengerEnterExitController>()) {
    engine::Ref<platform::TimelineSequencer> director(seq);
    seats->playableDirectorOfTruckWaterThrowing.addListener([director] {
      if (!director) return;
      // Ends a run still in progress before starting the new one, so a second fire stop does not
      // join the sequence midway.
      director->stop();
      director->play();
    });
  }
}

namespace {

// Accepts levels 0 to size - 1: with five levels, 4 passes while 5 and -1 throw. An empty entry or
// a level without elements throws too, so callers always get a usable parent. The message names
// the file, the kind of object and its id for whoever edits the data.
engine::Transform& levelElements(const std::vector<engine::Ref<Level>>& levels, const content::RoadsidePlacement& p,
                                 const std::string& file, const char* what) {
  const auto index = static_cast<size_t>(p.level);
  if (p.level < 0 || index >= levels.size() || !levels[index] || !levels[index]->levelElements)
    throw content::ContentError(file + ": " + what + " \"" + p.id + "\": level " + std::to_string(p.level) +
                                " is not a level of the list");
  return levels[index]->levelElements->transform();
}

// A kinematic body no longer answers to forces, which holds the vehicle still. The vehicle is
// looked up at each call because the player's may not exist while the level is being built, and
// without one the call does nothing.
void setPlayerFrozen(bool frozen) {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (auto* rb = v ? v->getComponentInParent<engine::Rigidbody>() : nullptr) rb->setKinematic(frozen);
}

} // namespace

void placeHydrants(const std::vector<content::RoadsidePlacement>& hydrants,
                   const std::vector<engine::Ref<Level>>& levels, const std::string& file) {
  constexpr float kFillPerSecond = 0.25f;
  for (const auto& h : hydrants) {
    GameObject& g = GameObject::create("Hydrant_" + h.id, &levelElements(levels, h, file, "hydrant"));
    g.transform().setPosition({h.position[0], h.position[1], h.position[2]});
    g.transform().setEulerAngles({0, h.yaw, 0});
    auto& trigger = g.addComponent<engine::BoxCollider>(Vec3(3.0f, 4.0f, 4.0f));
    // Half the box's height, so the trigger stands on the ground instead of being half buried.
    trigger.setCenter({0, 2.0f, 0});
    trigger.setTrigger(true);

    // The hydrant on the kerb, with the water it gives while the tank fills.
    GameObject& post = GameObject::create("Post", &g.transform());
    post.transform().setLocalPosition({4.2f, 0, 0});
    auto pm = std::make_shared<platform::Mesh>("Hydrant");
    pm->add(PrimitiveShape::Cylinder, {0, 0.45f, 0}, {0.35f, 0.9f, 0.35f}, 0);
    pm->add(PrimitiveShape::Sphere, {0, 0.95f, 0}, {0.38f, 0.3f, 0.38f}, 0);
    pm->add(PrimitiveShape::Cylinder, {0, 0.6f, 0}, {0.16f, 0.7f, 0.16f}, 0, engine::quatFromEuler({0, 0, 90}));
    auto& pr = post.addComponent<platform::MeshRenderer>();
    pr.setMesh(pm);
    pr.setMaterials({mat("HydrantRed", {0.85f, 0.12f, 0.1f, 1})});
    GameObject& jet = GameObject::create("Jet", &post.transform());
    jet.transform().setLocalPosition({-0.35f, 0.6f, 0});
    jet.transform().setLocalEulerAngles({0, 0, 70}); // towards the lane
    auto& water = jet.addComponent<platform::ParticleSystem>();
    waterSpray(water);
    // Must follow waterSpray, which sets the cannon's speed of 11. The hydrant's jet has only a
    // short way to go.
    water.startSpeed = 6.0f;

    auto& task = g.addComponent<FillTankController>();
    task.multiplier = kFillPerSecond;
    task.fillingVFX = water;
    // This and the next listener are a pair: the body frozen when filling starts is released when
    // it completes.
    task.onStartFilling.addListener([] { setPlayerFrozen(true); });
    task.onCompleteFilling.addListener([] { setPlayerFrozen(false); });
    auto& enter = g.addComponent<OnPlayerTriggerEvent>();
    engine::Ref<FillTankController> taskRef(task);
    engine::Ref<OnPlayerTriggerEvent> enterRef(enter);
    enter.onEnterTrigger.addListener([taskRef, enterRef] {
      // The flag drops before the task starts, so another entry raised meanwhile is already
      // ignored.
      if (enterRef) enterRef->ShouldInvoke = false; // one fill per level
      if (taskRef) taskRef->Initiate();
    });
  }
}

void placeFireStops(const std::vector<content::RoadsidePlacement>& stops, const std::vector<engine::Ref<Level>>& levels,
                    const std::string& file) {
  for (const auto& s : stops) {
    GameObject& g = GameObject::create("FireStop_" + s.id, &levelElements(levels, s, file, "fire stop"));
    g.transform().setPosition({s.position[0], s.position[1], s.position[2]});
    g.transform().setEulerAngles({0, s.yaw, 0});
    auto& trigger = g.addComponent<engine::BoxCollider>(Vec3(3.0f, 4.0f, 4.0f));
    // Set 2 back with a depth of 4, the trigger runs from z = -4 to 0 and ends level with the
    // stop's origin, beside the middle of the kiosk.
    trigger.setCenter({0, 2.0f, -2.0f});
    trigger.setTrigger(true);

    // A kiosk on fire at the kerb.
    GameObject& kiosk = GameObject::create("BurningKiosk", &g.transform());
    kiosk.transform().setLocalPosition({7.0f, 0, 0});
    auto km = std::make_shared<platform::Mesh>("BurningKiosk");
    km->add(PrimitiveShape::Box, {0, 1.4f, 0}, {3.0f, 2.8f, 4.0f}, 0);
    km->add(PrimitiveShape::Wedge, {0, 3.2f, 0}, {3.4f, 0.9f, 4.4f}, 1);
    auto& kr = kiosk.addComponent<platform::MeshRenderer>();
    kr.setMesh(km);
    kr.setMaterials({mat("ScorchedWall", {0.32f, 0.27f, 0.24f, 1}), mat("ScorchedRoof", {0.18f, 0.16f, 0.15f, 1})});
    // Solid, unlike the trigger above, and the same size and centre as the wall box in the mesh.
    // Keep the two in step.
    kiosk.addComponent<engine::BoxCollider>(Vec3(3.0f, 2.8f, 4.0f)).setCenter({0, 1.4f, 0});
    GameObject& fire = GameObject::create("Flames", &kiosk.transform());
    fire.transform().setLocalPosition({0, 3.0f, 0});
    auto& flame = fire.addComponent<platform::ParticleSystem>();
    flames(flame, false);
    GameObject& smokeObj = GameObject::create("Smoke", &kiosk.transform());
    smokeObj.transform().setLocalPosition({0, 4.0f, 0});
    auto& smoke = smokeObj.addComponent<platform::ParticleSystem>();
    flames(smoke, true);

    GameObject& arrow = GameObject::create("Arrow", &g.transform());
    auto am = std::make_shared<platform::Mesh>("FireStopArrow");
    am->add(PrimitiveShape::Arrow, {0, 5.5f, 0}, {1.4f, 0.3f, 1.8f}, 0, engine::quatFromEuler({90, 0, 0}));
    am->add(PrimitiveShape::Box, {0, 0.06f, 0}, {3.2f, 0.03f, 13.0f}, 0);
    auto& ar = arrow.addComponent<platform::MeshRenderer>();
    ar.setMesh(am);
    ar.setMaterials({mat("FireStopMark", {0.95f, 0.25f, 0.15f, 1}, 0.5f)});

    auto& stop = g.addComponent<BusStopParking>();
    // The floating arrow and the mark on the lane are one object, so the stop handles both through
    // this field.
    stop.Arrow = arrow;
    engine::Ref<BusStopParking> stopRef(stop);
    engine::Ref<platform::ParticleSystem> flameRef(flame), smokeRef(smoke);
    stop.onDoneParking.addListener([stopRef, flameRef, smokeRef] {
      if (!stopRef) return;
      stopRef->fireTruckPlayCutSceneOfWater();
      // The delay runs on the stop itself and starts together with the water sequence, so
      // kFireOutAfter can be compared directly with the spray times.
      stopRef->invoke("putOutFire", kFireOutAfter, [flameRef, smokeRef] {
        if (flameRef) flameRef->stop();
        if (smokeRef) smokeRef->stop();
      });
    });
  }
}

} // namespace scenes
