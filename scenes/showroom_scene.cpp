// The showroom: a stretch of road with a bus stop, three vehicles, trees, a ramp, the route
// line, exhaust smoke, a minimap camera and a HUD using each widget kind.

#include "scenes/showroom_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/bus_stop.h"
#include "scenes/prefabs/presets.h"
#include "scenes/prefabs/showroom_hud.h"
#include "scenes/prefabs/vehicle_models.h"
#include "scenes/showroom_models.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::Color;
using platform::MeshRef;
using platform::PrimitiveShape;

namespace {

// Callers keep the returned handle to share it or to change it further: the eight trees use one
// bark and one leaf material, and the destination arrow's paint gets its emission after this call.
platform::MaterialRef paint(const char* name, Color c, float smooth = 0.3f) {
  auto m = platform::Materials::create(name, c);
  m->smoothness = smooth;
  return m;
}

// The bus has to be placed before the door, the headlight glows and the exhaust, which are created
// as children of its transform and positioned in its local space.
void buildWorld() {
  using scenes::showroom::placeMesh;
  auto& rs = platform::RenderSettings::current();
  // Clears every setting back to its default first, so that nothing set for an earlier scene
  // carries over; the fog values must follow this line.
  rs = {};
  rs.fogColor = {0.78f, 0.85f, 0.93f, 1};
  rs.fogStart = 40;
  rs.fogEnd = 260;

  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({40, 58, 0});
  sun.addComponent<platform::Light>().intensity = 1.05f;

  auto plane = platform::Mesh::primitive(PrimitiveShape::Plane);
  auto box = platform::Mesh::primitive(PrimitiveShape::Box);
  GameObject& ground = placeMesh("Ground", plane, {platform::Materials::find("Grass")}, {0, 0, 0});
  ground.transform().setLocalScale({400, 1, 400});
  ground.setTag("Ground");

  // The stripes go on a clone, which leaves the shared Asphalt material plain for whatever else
  // looks it up.
  auto asphalt = platform::Materials::find("Asphalt")->clone("RoadSurface");
  asphalt->stripes = 0.25f; // a dash every four metres along the road
  auto road = std::make_shared<platform::Mesh>("Road");
  // The box is 0.04 thick and centred at 0.02, so it rests on the ground and its top is at 0.04.
  // At 9 wide its edges are at x -4.5 and 4.5, where the 4 wide pavements centred on 6.5 begin.
  road->add(PrimitiveShape::Box, {0, 0.02f, 0}, {9, 0.04f, 300}, 0);
  placeMesh("Road", road, {asphalt}, {0, 0, 40});
  auto kerb = paint("Pavement", {0.74f, 0.72f, 0.68f, 1});
  for (float x : {-6.5f, 6.5f})
    placeMesh("Pavement", box, {kerb}, {x, 0.1f, 40}, 0).transform().setLocalScale({4, 0.2f, 300});
  // A side street crossing.
  placeMesh("CrossRoad", box, {asphalt}, {0, 0.03f, 34}, 90).transform().setLocalScale({8, 0.04f, 200});

  auto veh = [](const char* name, MeshRef mesh, Color c, Vec3 pos, float yaw) -> GameObject& {
    return placeMesh(name, std::move(mesh), scenes::showroom::vehicleMaterials(c), pos, yaw);
  };
  // The bus and the truck are the drivable vehicles' models.
  const engine::VehicleDefinition& busDef = engine::vehicleDefinition(engine::VehicleKind::Bus);
  GameObject& bus = vehicle_models::placeModel(busDef, {0.98f, 0.74f, 0.12f, 1}, {-2.2f, 0, 4}, 8);
  bus.setTag("Player");
  veh("Car", scenes::showroom::carMesh(), {0.82f, 0.12f, 0.14f, 1}, {2.4f, 0, -1.5f}, -25);
  vehicle_models::placeModel(engine::vehicleDefinition(engine::VehicleKind::Truck), {0.16f, 0.42f, 0.78f, 1},
                             {2.2f, 0, 14}, 180);

  // The door opens and closes through an animator.
  const float bodyH = busDef.height - busDef.groundClearance;
  GameObject& door = GameObject::create("Door", &bus.transform());
  // Half the width plus 0.03 sets the door just outside the body's side. The distance ahead is
  // capped so that a short bus keeps the door 1.2 behind its front end: a length of 10 gives a cap
  // of 3.8.
  door.transform().setLocalPosition({busDef.width / 2 + 0.03f, busDef.groundClearance + bodyH * 0.42f,
                                     std::min(kDoorAhead, busDef.length / 2 - 1.2f)});
  door.addComponent<platform::MeshRenderer>().setMesh(vehicle_models::doorMesh(bodyH * 0.8f, 1.1f));
  door.getComponent<platform::MeshRenderer>()->setMaterials(
      {paint("DoorPanel", {0.2f, 0.22f, 0.25f, 1}), platform::Materials::find("Glass")});
  auto& doorAnim = door.addComponent<platform::Animator>();
  doorAnim.addState("Closed");
  doorAnim.addState("Open", {{0.12f, 0, -1.05f}, {0, 0, 0}, {1, 1, 1}}, 0.6f);
  // One parameter drives both directions: "Open" being true leads from Closed to Open, and being
  // false leads back.
  doorAnim.addTransition({"Closed", "Open", "", "Open", true});
  doorAnim.addTransition({"Open", "Closed", "", "Open", false});

  // Headlight glow.
  for (const Vec3& at : vehicle_models::lampLayout(busDef).headlight) {
    GameObject& g = GameObject::create("HeadlightGlow", &bus.transform());
    // The flare sits 0.1 ahead of the lamp, +z being the front of the bus, to keep it clear of the
    // lamp's own surface.
    g.transform().setLocalPosition(at + Vec3(0, 0, 0.1f));
    auto& f = g.addComponent<platform::LensFlare>();
    f.brightness = 0.9f;
    f.size = 0.9f;
  }

  // Exhaust smoke and an engine sound.
  GameObject& exhaust = GameObject::create("Exhaust", &bus.transform());
  // Just behind the rear end. A pitch of 90 points the minimap camera straight down, so the -70 on
  // the next line tips this object's forward axis steeply up.
  exhaust.transform().setLocalPosition({0.9f, 0.45f, -busDef.length / 2 - 0.1f});
  exhaust.transform().setLocalEulerAngles({-70, 0, 0});
  prefabs::addParticles(exhaust, "ExhaustSmoke");
  auto& sound = bus.addComponent<platform::AudioSource>();
  sound.clip = platform::AudioClips::find("EngineLoop");
  sound.loop = true;
  sound.volume = 0.35f;
  sound.spatialBlend = 1;
  sound.minDistance = 6;
  // Started last, once the clip, looping, volume and distance settings are in place.
  sound.play();

  // Bus stop, lamps, trees, a ramp, cones, a destination arrow.
  auto frame = paint("StopFrame", {0.25f, 0.3f, 0.36f, 1}, 0.5f);
  auto roof = paint("StopRoof", {0.15f, 0.55f, 0.45f, 1});
  // The height of 0.2 is the top of the pavement (centre 0.1 plus half of 0.2), so the shelter
  // stands on it; the street lamps below use the same height.
  placeMesh("BusStop", scenes::showroom::busStopMesh(), {frame, platform::Materials::find("Glass"), roof},
            {-7.2f, 0.2f, 10}, -90);
  GameObject& sign = GameObject::create("StopName");
  sign.transform().setPosition({-6.9f, 2.95f, 10});
  sign.transform().setEulerAngles({0, -90, 0});
  auto& signText = sign.addComponent<platform::WorldText>();
  signText.text = "Central Station";
  signText.characterSize = 0.42f;
  signText.color = {1, 1, 1, 1};

  auto lamp = platform::Materials::find("Headlight");
  for (float z : {-6.0f, 22.0f, 50.0f}) {
    GameObject& post =
        placeMesh("StreetLamp", scenes::showroom::streetLampMesh(), {frame, lamp}, {-5.0f, 0.2f, z}, -90);
    GameObject& glow = GameObject::create("LampGlow", &post.transform());
    // The post is turned by -90, which makes its local -z point along world +x. The glow therefore
    // hangs at x -5.0 + 1.2 = -3.8, over the road, and at height 0.2 + 4.8 = 5.0. If the post's
    // yaw changes, the lamp's offset turns with it.
    glow.transform().setLocalPosition({0, 4.8f, -1.2f});
    auto& flare = glow.addComponent<platform::LensFlare>();
    flare.size = 1.6f;
    flare.brightness = 0.8f;
    auto& bulb = glow.addComponent<platform::Light>();
    bulb.type = platform::LightType::Point;
    bulb.range = 9;
    bulb.intensity = 0.8f;
    bulb.color = {1, 0.85f, 0.6f, 1};
  }
  auto bark = paint("Bark", {0.42f, 0.3f, 0.2f, 1});
  auto leaves = paint("Leaves", {0.25f, 0.55f, 0.25f, 1}, 0.1f);
  const Vec3 trees[] = {{-13, 0, -4}, {-12, 0, 18}, {-16, 0, 30}, {12, 0, 4},
                        {14, 0, 24},  {11, 0, 42},  {-11, 0, 48}, {18, 0, -8}};
  // The yaw is derived from the x position to keep the trees from all facing the same way: x -13
  // gives -169 degrees and x 12 gives 156. No two trees in the list share an x.
  for (const Vec3& p : trees) placeMesh("Tree", scenes::showroom::treeMesh(), {bark, leaves}, p, p.x * 13);
  auto ramp = paint("RampPaint", {0.9f, 0.42f, 0.12f, 1});
  // The centre height of 0.6 is half the 1.2 vertical scale set below, which puts the ramp's base
  // on the ground; change the two together.
  GameObject& rampObj =
      placeMesh("Ramp", platform::Mesh::primitive(PrimitiveShape::Wedge), {ramp}, {12.5f, 0.6f, 20}, -20);
  rampObj.transform().setLocalScale({3.5f, 1.2f, 5});
  auto cone = paint("Cone", {1, 0.45f, 0.05f, 1});
  // The cones run diagonally, from x 4.2, z 6.5 to x 6.9, z 11.3 for the last one.
  for (int i = 0; i < 4; ++i)
    placeMesh("Cone", platform::Mesh::primitive(PrimitiveShape::Capsule), {cone},
              {4.2f + i * 0.9f, 0.3f, 6.5f + i * 1.6f})
        .transform()
        .setLocalScale({0.35f, 0.6f, 0.35f});
  auto arrowPaint = paint("Marker", {0.2f, 0.85f, 0.4f, 0.9f});
  arrowPaint->emission = 0.5f;
  GameObject& marker =
      placeMesh("DestinationArrow", platform::Mesh::primitive(PrimitiveShape::Arrow), {arrowPaint}, {-2.2f, 5.2f, 20});
  marker.transform().setLocalScale({1.4f, 0.25f, 1.8f});
  marker.transform().setEulerAngles({90, 0, 0});
  auto& spin = marker.addComponent<platform::Animation>();
  // The clip writes an absolute position, so its numbers must repeat the marker's starting point
  // above or the arrow jumps when it plays. The sine is zero at both 0 and 2, so the loop restarts
  // smoothly; the height is 5.5 at s 0.5 and 4.9 at s 1.5.
  spin.addClip("Bob", {2.0f, true, [](engine::Transform& t, float s) {
                         t.setPosition({-2.2f, 5.2f + 0.3f * std::sin(s * engine::kPi), 20});
                       }});
  spin.playAutomatically = true;

  // The route line from the bus to the stop ahead.
  GameObject& route = GameObject::create("RouteLine");
  auto& line = route.addComponent<platform::LineRenderer>();
  // The count is set before the points are filled in by index, and must match the loop's bound.
  line.setPositionCount(24);
  for (int i = 0; i < 24; ++i) {
    // The points run from z 10 to z 56 in steps of 2, swaying up to 0.8 either side of x -2.2,
    // where the bus stands. The sine's angle ends at 23 * 0.25 = 5.75, a little short of one full
    // wave.
    const float z = 10.0f + static_cast<float>(i) * 2.0f;
    line.setPosition(i, {-2.2f + 0.8f * std::sin(static_cast<float>(i) * 0.25f), 0.05f, z});
  }
  line.width = 0.7f;
}

GameObject& buildCameras() {
  GameObject& cam = GameObject::create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({7.5f, 4.6f, -13.0f});
  // Aimed after the position is set, because the direction is worked out from where the camera
  // stands.
  cam.transform().lookAt(Vec3(-0.5f, 1.4f, 5.0f));
  auto& c = cam.addComponent<engine::Camera>();
  c.fieldOfView = 50;
  c.backgroundColor = {0.36f, 0.58f, 0.86f, 1};
  cam.addComponent<platform::AudioListener>();

  GameObject& mini = GameObject::create("MinimapCamera");
  mini.transform().setPosition({0, 60, 10});
  mini.transform().setEulerAngles({90, 0, 0});
  auto& m = mini.addComponent<engine::Camera>();
  m.orthographic = true;
  m.orthographicSize = 26;
  m.targetTexture = "Minimap";
  m.backgroundColor = {0.3f, 0.45f, 0.3f, 1};
  // The name has to equal the camera's targetTexture above, as it is the only link between the
  // camera and this texture's size.
  platform::RenderTextures::setSize("Minimap", 256, 256);
  return cam;
}

} // namespace

// The buildWorld called here is the one without parameters in this file's unnamed namespace, not
// the function of the same name that takes a road network.
void buildShowroomScene() {
  buildWorld();
  buildCameras();
  buildShowroomHud();
}

} // namespace scenes
