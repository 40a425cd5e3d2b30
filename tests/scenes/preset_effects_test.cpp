/*
 * Compares the particle systems that the gameplay scene and the showroom really use with fresh
 * ones filled from named presets. Effects already in a scene are read from their objects, while
 * those held as templates are instantiated first. Either way the result goes to one helper that
 * compares it field by field. The gameplay effects are all checked before the showroom scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include "core/level_controller.h"
#include "driving/nos_controller.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "route/final_destination.h"
#include "route/passenger_enter_exit_controller.h"
#include "scenes/prefabs/presets.h"
#include "scenes/showroom_scene.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

class PresetEffectsTest : public testing_support::GameplaySceneFixture {
protected:
  // The scene's effect has exactly the settings of the preset.
  static void expectPreset(const platform::ParticleSystem* shown, const std::string& preset) {
    // A fatal assertion in a helper leaves only the helper, so a missing effect is reported by its
    // preset's name and the test goes on to the next one.
    ASSERT_NE(shown, nullptr) << preset;
    platform::ParticleSystem p;
    prefabs::applyParticles(p, preset);
    // The comparisons are exact, with no tolerance even for the fractional settings, so a preset
    // value that is merely close fails. The fields are listed by hand: a setting added to the
    // particle system goes unchecked until it gets a line here.
    EXPECT_EQ(shown->duration, p.duration) << preset;
    EXPECT_EQ(shown->loop, p.loop) << preset;
    EXPECT_EQ(shown->playOnAwake, p.playOnAwake) << preset;
    EXPECT_EQ(shown->emissionRate, p.emissionRate) << preset;
    EXPECT_EQ(shown->startLifetime, p.startLifetime) << preset;
    EXPECT_EQ(shown->startSpeed, p.startSpeed) << preset;
    EXPECT_EQ(shown->spreadAngle, p.spreadAngle) << preset;
    EXPECT_EQ(shown->startSize, p.startSize) << preset;
    EXPECT_EQ(shown->endSize, p.endSize) << preset;
    EXPECT_EQ(shown->startColor, p.startColor) << preset;
    EXPECT_EQ(shown->endColor, p.endColor) << preset;
    EXPECT_EQ(shown->gravity, p.gravity) << preset;
    EXPECT_EQ(shown->maxParticles, p.maxParticles) << preset;
  }
  // An unset template gives null instead of being dereferenced, and expectPreset then reports it
  // under the preset's name.
  static const platform::ParticleSystem* made(const TemplateRef& t) {
    return t ? instantiate(*t).getComponent<platform::ParticleSystem>() : nullptr;
  }
};

// The effects the scenes show, so each can take its preset without changing its look.
TEST_F(PresetEffectsTest, TheEffectPresetsAreTheEffectsTheScenesShow) {
  GameControllerScript& gc = play(0);
  GameObject* speedLines = GameObject::find("SpeedLines");
  GameObject* nitro = GameObject::find("NitroButton");
  GameObject* destination = gc.levelController->NewLevelCompleteObject.get(); // waits inactive
  ASSERT_NE(speedLines, nullptr);
  ASSERT_NE(nitro, nullptr);
  ASSERT_NE(destination, nullptr);
  ASSERT_NE(VehiclePhysics::playerVehicle(), nullptr);
  expectPreset(speedLines->getComponent<platform::ParticleSystem>(), "SpeedLines");
  expectPreset(made(nitro->getComponent<NosController>()->toSpawnWithTyres), "NitrousFlame");
  const auto* seats = VehiclePhysics::playerVehicle()->getComponent<PassengerEnterExitController>();
  ASSERT_NE(seats, nullptr);
  expectPreset(made(seats->passengerEnterParticle), "PassengerEnterPuff");
  expectPreset(made(seats->passengerExitParticle), "PassengerExitPuff");
  const auto* arrival = destination->getComponent<NewCareerFinalDestination>();
  // Both pointers are tested together because the next line goes through them. Without a particle
  // effect object there is nothing to read the settings from.
  ASSERT_TRUE(arrival && arrival->particleEffect);
  expectPreset(arrival->particleEffect->getComponent<platform::ParticleSystem>(), "ArrivalBurst");

  SceneManager::loadScene(scenes::kShowroomScene);
  frames(1);
  GameObject* exhaust = GameObject::find("Exhaust");
  ASSERT_NE(exhaust, nullptr);
  expectPreset(exhaust->getComponent<platform::ParticleSystem>(), "ExhaustSmoke");
}

} // namespace
