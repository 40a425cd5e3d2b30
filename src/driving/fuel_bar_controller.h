#pragma once
// The bus's fuel: the HUD gauge and its three low-fuel warnings, the empty-tank panel that
// freezes the bus and offers the emergency fuel truck for a service charge, and the refuelling
// menu where fuel is bought with level points, at a pump or from the truck.

#include <string>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class FuelRefiller;

class FuelBarController : public engine::Behaviour {
public:
  static inline engine::Ref<FuelBarController> instance;

  static constexpr const char* kLowFuelMessage = "Bus is getting out of fuel. Goto nearby gas station.";
  static constexpr float kWarningLevels[3] = {0.3f, 0.2f, 0.1f};
  static constexpr int kPointsPerLitre = 5;
  static constexpr float kLitresPerTank = 40.0f; // one displayed litre is 1/40 of a full tank

  // --- gauge ---
  engine::Ref<platform::Image> fuelBar;
  engine::Ref<platform::Image> fuelBar1;

  // --- refuelling menu ---
  engine::Ref<engine::GameObject> refillMenu; // shown by onMenuShowingEvent, hidden by onMenuHidingEvent
  engine::Ref<platform::Text> points;         // "Points: ..." line
  engine::Ref<platform::AuthoredTween> dtOfPointsText;
  engine::Ref<platform::Text> ltrText;
  engine::Ref<platform::Text> pointsText;
  engine::Ref<engine::GameObject> StartRefillButton;
  engine::Ref<engine::GameObject> StopRefillButton;
  engine::Response onMenuShowingEvent;
  engine::Response onMenuHidingEvent;

  // --- empty tank and the emergency truck ---
  int serviceCharge = 300;
  engine::Ref<engine::GameObject> EmergencyFuelRefillCanvas;
  engine::Ref<engine::GameObject> cutScenceForFuel;
  engine::TemplateRef emergencyTruckPrefab;
  engine::TemplateRef cutSceneEnvrt;
  engine::Ref<engine::GameObject> emergencyTruckRef;
  engine::Ref<engine::GameObject> EnvInstantiated;

  // --- run-time ---
  float fuelIncrementer = 0.1f; // litres per second while refilling
  bool fillFuelNow = false;
  bool giveWarningMsg1 = false;
  bool giveWarningMsg2 = false;
  bool giveWarningMsg3 = false;
  bool showFuelRefillCanvas = false;
  engine::Ref<FuelRefiller> fuelPumpRefillerObj;
  float fuel = 0.01f;
  int orignalPoints = 0;
  int pointsToMinus = 0;

  // The tank fraction the level starts with.
  void setFuelAtStart(float val);
  void showFuelRefillingMenu();
  void showFuelRefillingMenu1(FuelRefiller& fuelPump);
  void startRefillingByButton();
  void stopRefillingByButton();
  void continueDrive();
  void deductServiceChargesAndShowCutScene();
  void playCutScene();
  void generateFuelTruckNearPlayer();
  void disableVehicleAfterTime();

  // The menu's litres text ("2.00 ltr") and the price in points of `litres`.
  static std::string litresText(float litres);
  static int priceOf(float litres);

  // The emergency truck stands this far ahead of the bus, scaled up on every axis.
  static constexpr float kTruckAhead = 20.0f;
  static constexpr float kTruckScale = 1.3f;

protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

private:
  void checkGauge(float f);
  void refill(engine::VehiclePhysics& v, float dt);
  void setFrozen(bool frozen);
  void setTraffic(bool on);
  void showBars(bool on);
  void resetMenuTexts();
  bool hungerWasOn_ = false;
};
