#pragma once
// The kinds of rule zone on the career routes, each judging one rule from what the player's
// vehicle does inside it.

#include <vector>

#include "driving/rule_zones/rule_zone.h"

class CarAiController;

// A give-way line: crossing it without a near-stop while an AI car with the right of way is
// near the junction is the red verdict; having waited, or a clear road, is the green one. The
// entry is the line; the zone follows the vehicle from its approach. The right of way belongs
// to cars on the crossing road (travelling across the line's direction) that are coming up to
// or are inside the junction.
class GiveWayZone : public RuleZone {
public:
  static constexpr float kApproachMetres = 25.0f;
  static constexpr float kNearStopKmh = 3.0f;
  static constexpr float kClearedMetres = 6.0f; // past the watched point: the car is leaving
  engine::Vec3 watch{0, 0, 0};                  // the middle of the junction with the road with the right of way
  float watchRadius = 30.0f;
  // True while an AI car on the road with the right of way is near the junction.
  bool rightOfWayTrafficNear() const;

protected:
  void awake() override { approach = kApproachMetres; }
  void entered(const Sample& s) override;
  void inside(const Sample& s, float dt) override;
  RuleZoneAdvice publishedAdvice() const override;

private:
  float slowest_ = 0;
  float lastAlong_ = 0;
  bool judged_ = false;
};

// A one-way stretch: driving into it along the forbidden direction is driving the wrong way.
class NoEntryZone : public RuleZone {
protected:
  void entered(const Sample&) override { judged_ = false; }
  void inside(const Sample& s, float dt) override;

private:
  bool judged_ = false;
};

// A centre double line: the vehicle's middle over it to the left of its own travel is a
// crossing; it may cross again only after coming back to its side.
class DoubleLineZone : public RuleZone {
public:
  static constexpr float kBackOnSideMetres = 1.0f;

protected:
  void entered(const Sample& s) override;
  void inside(const Sample& s, float dt) override;

private:
  bool armed_ = true;
};

// Standing still inside for two seconds is stopping in a no-stopping stretch; once more only
// after moving off again.
class NoStoppingZone : public RuleZone {
public:
  static constexpr float kStillKmh = 2.0f;
  static constexpr float kMovingKmh = 5.0f;
  static constexpr float kStopSeconds = 2.0f;

protected:
  void entered(const Sample&) override { still_ = 0, armed_ = true; }
  void inside(const Sample& s, float dt) override;

private:
  float still_ = 0;
  bool armed_ = true;
};

// Passing an AI car that travels the same way inside the stretch is overtaking.
class NoOvertakingZone : public RuleZone {
public:
  static constexpr float kPassedMetres = 2.0f;
  static constexpr float kLookSeconds = 0.5f;

protected:
  void entered(const Sample& s) override;
  void inside(const Sample& s, float dt) override;
  void left(const Sample&, bool) override { ahead_.clear(); }

private:
  void look(const Sample& s);
  std::vector<engine::Ref<CarAiController>> ahead_;
  float sinceLook_ = 0;
  bool judged_ = false;
};

// A tunnel or dark stretch: the headlights on a little way in are the green verdict, off the
// red one; switching them off later inside is red as well.
class HeadlightsZone : public RuleZone {
public:
  static constexpr float kJudgeMetres = 12.0f;

protected:
  void entered(const Sample& s) override;
  void inside(const Sample& s, float dt) override;
  void left(const Sample& s, bool throughEnd) override;

private:
  void judge();
  float entryAlong_ = 0;
  bool judged_ = false;
  bool red_ = false;
};

// The stretch before a turn: the turn's indicator on while driving it is the green verdict;
// reaching the turn without it is the red one.
class IndicatorZone : public RuleZone {
protected:
  void entered(const Sample&) override { judged_ = false; }
  void inside(const Sample& s, float dt) override;
  void left(const Sample& s, bool throughEnd) override;

private:
  bool indicating() const;
  bool judged_ = false;
};
