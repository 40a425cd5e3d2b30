#pragma once
// The nitrous boost: a gauge that charges while unused and, from half full, pushes the vehicle
// forward with flames at the rear wheels, speed lines and a wider camera until it runs dry.

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/feedback.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class NosController : public engine::Behaviour {
public:
  engine::Ref<engine::VehiclePhysics> carController;
  engine::Ref<engine::VehicleChaseCamera> theCam;
  engine::Ref<platform::Image> NosAmount; // fill 0..1 is the gauge
  bool isNosing = false;
  float fillReductionFactor = 0.005f;
  float fillIncreaseFactor = 0.005f;
  float forceAddon = 1000.0f;
  float oldMinFov = 0.0f, oldMaxFov = 0.0f;
  engine::TemplateRef toSpawnWithTyres; // particle template for each rear wheel
  engine::Ref<platform::ParticleSystem> speedLines;
  std::vector<engine::Ref<platform::ParticleSystem>> allNosParts;
  platform::AudioClipRef nosClip;
  // The pool the nitrous clip plays through; when unset, one on this object (made at first use).
  engine::Ref<platform::PooledSoundPlayer> sounds;
  // The pooled source the nitrous clip is playing on, held so the boost's end can stop it.
  engine::Ref<platform::AudioSource> playNosSource;
  platform::FeedbackPlayer OnStartNOS, OnStopNos;

  void UseNOS();

protected:
  void fixedUpdate() override;

private:
  bool setUp();
  platform::PooledSoundPlayer& soundPlayer();
  void spawnAtWheel(engine::VehiclePhysics& car, engine::WheelPosition wheel);
  void stopNos();
  bool setUp_ = false;
};
