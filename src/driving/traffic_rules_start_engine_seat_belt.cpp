/*
 * Applies one engine verdict and one seat-belt bonus to the bar, then sets three stars from it.
 * FineRewardEngineSeatBelt(), EngineStartFineBonus() and FastenSeatBelt() only raise flags;
 * update() turns a raised flag into a fine or bonus and latches it through OnceFine or OnceGift.
 * When judgeEngineAtFirstStart is on, update() raises the bonus flag itself once the engine runs
 * and pays it in the same frame.
 */
#include "driving/traffic_rules_start_engine_seat_belt.h"

engine::VehiclePhysics* TrafficRulesStartEngineSeatBelt::vehicle() const {
  if (auto* v = _instanceVehiclePhysics.get()) return v;
  return engine::VehiclePhysics::playerVehicle();
}

// No vehicle counts as an engine that is off, so it raises the fine.
void TrafficRulesStartEngineSeatBelt::FineRewardEngineSeatBelt() {
  if (OnceFine) return;
  const engine::VehiclePhysics* v = vehicle();
  if (v && v->engineRunning())
    isBonusOnEngineOn = true;
  else
    isFineOnEngineOff = true;
}

void TrafficRulesStartEngineSeatBelt::EngineStartFineBonus() {
  if (OnceFine) return;
  // Marking the engine as running makes this verdict always the bonus.
  isBonusOnEngineOn = true;
}

void TrafficRulesStartEngineSeatBelt::EngineFineReward() {
  RedGreenBar b = bar();
  // The fine is tested first, so it wins when both flags are up.
  if (isFineOnEngineOff) {
    b.fine(engineFineValue);
    OnceFine = true;
  } else if (isBonusOnEngineOn) {
    b.bonus(engineFineValue);
    OnceFine = true;
  }
}

void TrafficRulesStartEngineSeatBelt::SeatBeltReward() {
  if (!isBonusOnSeatBelt) return;
  bar().bonus(seatBeltBonusValue);
  OnceGift = true;
}

void TrafficRulesStartEngineSeatBelt::update() {
  if (isMultiplayer) return;
  if (judgeEngineAtFirstStart && !OnceFine && !isBonusOnEngineOn && !isFineOnEngineOff) {
    const engine::VehiclePhysics* v = vehicle();
    if (v && v->engineRunning()) FineRewardEngineSeatBelt();
  }
  if (!OnceFine) EngineFineReward();
  if (!OnceGift) SeatBeltReward();
  updateStars();
}

void TrafficRulesStartEngineSeatBelt::updateStars() {
  const RedGreenBar b = bar();
  const float red = b.redValue(), green = b.greenValue();
  // Red above 0.05 puts out all three stars, however much green there is.
  if (red > 0.05f)
    setStars(false, false, false);
  else if (green < 0.4f)
    setStars(true, false, false);
  else if (green < 0.8f)
    setStars(true, false, true);
  else if (green > 0.8f)
    setStars(true, true, true);
  // exactly 0.8 leaves the stars as they are
}

void TrafficRulesStartEngineSeatBelt::setStars(bool s1, bool s2, bool s3) {
  const engine::Ref<engine::GameObject>* stars[] = {&star1, &star2, &star3};
  const bool want[] = {s1, s2, s3};
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* s = stars[i]->get(); s && s->activeSelf() != want[i]) s->setActive(want[i]);
}
