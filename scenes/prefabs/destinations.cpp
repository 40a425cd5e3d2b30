#include "scenes/prefabs/destinations.h"

#include <string>

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "driving/surface_mat_change.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "route/career_arrow_system.h"
#include "route/final_destination.h"
#include "route/hidden_until_route_ends.h"
#include "scenes/prefabs/presets.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The priority that makes the destination view the live camera (the chase view sits below it).
constexpr int kDestinationViewPriority = 20;
constexpr float kReachBelow = 4.0f; // metres of trigger volume below the marker

GameObject& destination(const char* name, platform::Color color, Vec3 size) {
  GameObject& g = GameObject::create(name);
  g.setActive(false);
  // Like the checkpoint gates, the volume reaches below the marker: a boat's hull rides under
  // the water line the marker floats on.
  auto& trigger = g.addComponent<engine::BoxCollider>(Vec3(size.x, size.y + kReachBelow, size.z));
  trigger.setCenter({0, (size.y - kReachBelow) / 2, 0});
  trigger.setTrigger(true);
  auto mesh = std::make_shared<platform::Mesh>(std::string(name) + "Marker");
  mesh->add(PrimitiveShape::Box, {0, 0.08f, 0}, {size.x, 0.05f, size.z}, 0);
  mesh->add(PrimitiveShape::Box, {0, 0.09f, 0}, {size.x - 0.6f, 0.05f, size.z - 0.6f}, 1);
  mesh->add(PrimitiveShape::Arrow, {0, 5.0f, 0}, {1.4f, 0.3f, 1.8f}, 0, engine::quatFromEuler({90, 0, 0}));
  auto edge = platform::Materials::create(std::string(name) + "Edge", color);
  edge->emission = 0.5f;
  auto inner = platform::Materials::create(std::string(name) + "Inner", {color.x, color.y, color.z, 0.35f}, true);
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({edge, inner});
  return g;
}

void addCareerArrival(GameObject& career, LevelController& levelController) {
  auto& arrival = career.addComponent<NewCareerFinalDestination>();
  arrival.levelManager = levelController;
  GameObject& burst = GameObject::create("ArrivalParticles", &career.transform());
  burst.transform().setLocalPosition({0, 1, 0});
  prefabs::addParticles(burst, "ArrivalBurst");
  burst.setActive(false);
  arrival.particleEffect = burst;
  auto& sound = career.addComponent<platform::AudioSource>();
  sound.clip = platform::AudioClips::find("Success");
  arrival.celebrationSound = sound;
  // The marker's rim lights up in the arrival colour as the bus pulls in.
  auto& rim = career.addComponent<SurfaceMatChange>();
  rim.mesh = career.getComponent<platform::MeshRenderer>();
  rim.material = platform::Materials::create("DestinationReached", {0.2f, 0.95f, 0.35f, 1});
  rim.material->emission = 0.9f;
  engine::Ref<SurfaceMatChange> rimRef = rim;
  engine::Ref<NewCareerFinalDestination> self = arrival;
  engine::Ref<platform::VirtualCamera> cam = levelController.destCamera;
  // The destination view takes over for the arrival and watches the bus glide in.
  arrival.OntriggerEvent.addListener([self, cam, rimRef] {
    if (rimRef) rimRef->ChangeMaterialOfSurface();
    if (!self || !cam) return;
    self->setCamTarget(*cam);
    cam->priority = kDestinationViewPriority;
  });
}

void addHoldInArea(GameObject& older, LevelController& levelController, LevelManager& manager) {
  auto& hold = older.addComponent<FinalDestination>();
  hold.MidPoint = older.transform();
  hold.levelManager = manager;
  hold.Cam = levelController.destCamera; // raised to the live camera once the vehicle is held
  hold.minimumDistance = 0.5f;
}

} // namespace

Destinations buildDestinations() {
  Destinations d;
  d.finalDestination = destination("LevelCompleteObject", {0.2f, 0.6f, 1.0f, 1}, {5, 4, 14});
  d.newCareerDestination = destination("NewLevelCompleteObject", {0.2f, 0.9f, 0.4f, 1}, {5, 4, 14});
  d.parking = destination("LevelCompleteParking", {1.0f, 0.8f, 0.2f, 1}, {4, 4, 12});
  d.parkingPrecision = destination("LevelCompleteParkingPrecision", {1.0f, 0.5f, 0.1f, 1}, {3.6f, 4, 11.5f});
  return d;
}

void addDestinationArrivals(const Destinations& dest, GameControllerScript& gc, LevelController& levelController,
                            LevelManager& manager, engine::Ref<CareerArrowSystem> arrows) {
  if (GameObject* career = dest.newCareerDestination.get()) addCareerArrival(*career, levelController);
  if (GameObject* older = dest.finalDestination.get()) addHoldInArea(*older, levelController, manager);
  // Career levels end at the career destination unless they end in the hold area; the route
  // opens whichever the level setup placed.
  for (GameObject* end : {dest.newCareerDestination.get(), dest.finalDestination.get()}) {
    if (!end) continue;
    auto& hidden = end->addComponent<HiddenUntilRouteEnds>();
    hidden.controller = gc;
    hidden.manager = manager;
    hidden.arrows = arrows;
  }
}

} // namespace scenes
