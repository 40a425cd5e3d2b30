/*
 * Turns driving events into verdicts: each handler picks a picture, a text and an amount, and show
 * puts them on the panel, raises the success or failure channel and records the verdict through
 * rulesEvent. The score is only displayed here; it is not part of the record. Parking hits and
 * stunt falls also call their mode's controller, each behind a flag that a shared timer sets
 * again.
 */
#include "driving/instructions_script.h"

#include "core/progress_manager.h"

void InstructionsScript::awake() { _instance = *this; }

void InstructionsScript::start() {
  // A source assigned beforehand is kept; the object's own one is only the fallback.
  if (!_audioSource) _audioSource = gameObject().getComponent<platform::AudioSource>();
}

void InstructionsScript::CompletedRules(const std::string& sprite, const std::string& toState, int score) {
  show(sprite, toState, score, true);
}

void InstructionsScript::FailedRules(const std::string& sprite, const std::string& toState, int score) {
  show(sprite, toState, score, false);
}

void InstructionsScript::show(const std::string& sprite, const std::string& rule, int score, bool followed) {
  // In free roam and multiplayer nothing is shown, raised or recorded.
  if (ProgressManager::IsFreeRoam() || ProgressManager::IsMultiplayer()) return;
  if (TrafficRuleImage) TrafficRuleImage->sprite = sprite;
  // The sign comes from followed, so callers pass a plain amount: 50 reads "+ 50" in green when
  // the rule was kept and "- 50" in red when it was broken.
  if (_txtinstructions)
    _txtinstructions->setText(rule + (followed ? " : <color=Green>+ " : " : <color=Red>- ") + std::to_string(score) +
                              "</color>");
  // Hidden and shown again, so a panel already up replays its appearance with the new verdict.
  if (_panelInstructions) {
    _panelInstructions->setActive(false);
    _panelInstructions->setActive(true);
  }
  if (EmojisBox) EmojisBox->sprite = followed ? HappyEmoji : AngryEmoji;
  // An earlier verdict's hide stays pending and may close this panel before its 2 s.
  invoke("ResetAndOffPanel", kShowSeconds, [this] { ResetAndOffPanel(); });
  if (const GameEventRef& channel = followed ? successRules : failedRules) channel->Raise();
  RecordVerdict(sprite, rule, followed);
}

void InstructionsScript::RecordVerdict(const std::string& sprite, const std::string& rule, bool followed) {
  // Checks the modes itself, so a call that does not come through show keeps to the same rule.
  if (ProgressManager::IsFreeRoam() || ProgressManager::IsMultiplayer() || !rulesEvent) return;
  // Filled in before the raise, so the event goes out carrying this verdict and not the previous
  // one.
  rulesEvent->toAssign = LevelCompleteUIManager::Rules(sprite, rule, followed);
  rulesEvent->Raise();
}

void InstructionsScript::ResetAndOffPanel() {
  if (_txtinstructions) _txtinstructions->setText("");
  if (_panelInstructions) _panelInstructions->setActive(false);
}

// True means ready to report. Either mode's timer sets both flags.
void InstructionsScript::ResetCollisionDetectionParking() {
  parkingOnceHitBool = true;
  stuntsOnceHitBool = true;
}

void InstructionsScript::OnGiveWay() { CompletedRules(spritesInstructions.GiveWay, "Give Way Signal", stopSignScore); }
void InstructionsScript::OnUnfollowGiveWay() {
  FailedRules(spritesInstructions.GiveWay, "Give Way Signal", stopSignScore);
}
void InstructionsScript::OnWrongWayFollowed() { FailedRules(spritesInstructions.NoEntry, "Wrong Way", wrongWayScore); }
void InstructionsScript::OnDoubleLineCross() {
  FailedRules(spritesInstructions.DoubleLineCrossing, "Double Line Crossed", doubleLineCrossScore);
}
void InstructionsScript::OnTrainPass() { CompletedRules(spritesInstructions.Railway, "Train Pass", trainPassedScore); }
void InstructionsScript::OnShipPass() { CompletedRules(spritesInstructions.DrawBridge, "Ship Pass", shipPassedScore); }
void InstructionsScript::OnHeadLightsOn() {
  // This is a failure verdict, asking the driver to switch the lights on.
  FailedRules(spritesInstructions.Night, "Please turn on the headlights of your vehicle", headlightsScore);
}
void InstructionsScript::OnOverTaking() {
  FailedRules(spritesInstructions.NoOvertake, "Overtaking Not Allowed", overTakingScore);
}
// The no-stopping verdict shows the overtaking amount, as the scenes have it.
void InstructionsScript::OnStoppingInNonStopArea() {
  FailedRules(spritesInstructions.NoStopping, "No Stopping Region", overTakingScore);
}

void InstructionsScript::OnHitObjectParking(const engine::Collision& collision) {
  // With no controller bound the hit is dropped and the flag stays ready.
  if (!parkingModeController || !parkingOnceHitBool) return;
  parkingOnceHitBool = false;
  FailedRules(spritesInstructions.NoCollision, "Car Damaged, Be Careful", kParkingHitScore);
  // Runs even where show returned early for the game mode, since that check covers only the
  // verdict.
  parkingModeController(collision);
  invoke("ResetCollisionDetectionParking", kReArmSeconds, [this] { ResetCollisionDetectionParking(); });
}

void InstructionsScript::OnFallStunts() {
  if (!stuntsModeController || !stuntsOnceHitBool) return;
  // A fall after the stunt level is complete does not count, and the flag stays ready. With no
  // such check bound, the level is taken as still running.
  if (stuntLevelComplete && stuntLevelComplete()) return;
  // Cleared before the controller is called, so further falls are ignored until the timer runs
  // out.
  stuntsOnceHitBool = false;
  FailedRules(spritesInstructions.NoFalling, "Try Again", kStuntFallScore);
  stuntsModeController();
  invoke("ResetCollisionDetectionParking", kReArmSeconds, [this] { ResetCollisionDetectionParking(); });
}
