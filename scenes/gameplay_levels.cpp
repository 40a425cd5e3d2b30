#include "scenes/gameplay_levels.h"

#include "scenes/prefabs/bus_stop.h"
#include "scenes/prefabs/checkpoint_gate.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

Vec3 vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

engine::Transform& pose(const char* name, engine::Transform& parent, const content::Pose& p) {
  GameObject& g = GameObject::create(name, &parent);
  g.transform().setPosition(vec(p.position));
  g.transform().setEulerAngles({0, p.yaw, 0});
  return g.transform();
}

// The record's settings land on the component as they are (it inherits them); the mode is
// the game's enum.
void fillLevel(Level& l, const content::LevelRecord& r) {
  static_cast<content::LevelSettings&>(l) = r;
  l.currentModeType = static_cast<ModeType>(r.mode);
}

engine::Ref<Level> buildLevel(engine::Transform& parent, const content::LevelRecord& r, const std::string& name) {
  // The level object stays active (its responses listen); its elements wait inactive until
  // the level setup opens it.
  GameObject& root = GameObject::create(name, &parent);
  auto& level = root.addComponent<Level>();
  fillLevel(level, r);
  level.instantiationPoint = &pose("SpawnPoint", root.transform(), r.instantiationPoint);
  level.destinationPoint = &pose("DestinationPoint", root.transform(), r.destinationPoint);
  if (r.startingCamera)
    level.startingCameraPosition = &pose("StartingCamera", root.transform(), r.startingCameraPosition);

  GameObject& elements = GameObject::create("Elements", &root.transform());
  elements.setActive(false);
  level.levelElements = elements;
  level.checkpointManager = buildCheckpointChain(elements.transform(), r.checkpoints);
  buildBusStops(elements.transform(), r.busStops);
  return level;
}

} // namespace

GameplayLevels buildLevels(const content::LevelList& list) {
  GameplayLevels out;
  definePassengerLayer();
  GameObject& root = GameObject::create("Levels");
  for (size_t i = 0; i < list.levels.size(); ++i)
    out.levels.push_back(buildLevel(root.transform(), list.levels[i], "Level " + std::to_string(i + 1)));
  out.freeRoam = buildLevel(root.transform(), list.freeRoam, "FreeRoam");
  return out;
}

} // namespace scenes
