#pragma once
// What a waypoint-path AI car does when its path ends: in the career it is removed and its
// traffic controller makes a replacement on the same path; in the endless drive it looks ahead
// for the next road piece's path, moves onto it and re-parents itself under that piece, and
// switches its indicators and side sensing at fixed waypoints of the known road pieces.

#include "platform/engine.h"
#include "platform/paths.h"
#include "traffic/car_ai_controller.h"

class CarAiIAutoGetNextPath : public engine::Behaviour {
public:
  static constexpr const char* kNextPathLayer = "NextPath";

  bool findPath = false;
  bool pathFound = false;
  engine::Ref<platform::WaypointPath> nextPath;
  engine::Ref<engine::Transform> nextCarParent;
  int myPathNo = 0; // the path the car was spawned on (given by its traffic controller)
  engine::Ref<platform::PathWalker> refSplineScrpt;

  void setLastEvent();
  void generateNewRandomTrafficIfReachedAtLast();
  void setFunIfReachedAtLast();
  void startFindingNextPath();
  void moveToNextPath();
  void deleteIfnotFindPath();
  void StartRightIndicator();
  void StartLeftIndicator();
  void StopRightLeftIndicator();
  void StartRightChecking();
  void StartLeftChecking();
  void StopRightLeftChecking();

  engine::Routine addEvent1(engine::Ref<platform::PathWalker> walker);
  engine::Routine addEvent(engine::Ref<platform::PathWalker> walker);

protected:
  void awake() override;
  void start() override;
  void update() override;

private:
  void addRoadSetListeners(platform::PathWalker& walker);
  bool inGameplayScene_ = false;
  engine::Ref<CarAiController> car_;
};
