/*
 * Builds the HUD from its JSON layout, then puts a ShowroomHud on the canvas and hands it the
 * widgets it is to drive. The volume slider and the pause button are wired here instead, with
 * listeners that set the global audio volume and the time scale. The bus is looked up by name at
 * the end, so it must already exist for its sound and door to be connected.
 */
#include "scenes/prefabs/showroom_hud.h"

#include <array>
#include <string>

#include "frontend/frame_label.h"
#include "frontend/showroom_hud.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

using engine::GameObject;

// The sample level list: the first few are unlocked and starred.
constexpr std::array<const char*, 7> kLevelNames{"Harbour Loop", "Old Town",    "Airport Express", "Night Shift",
                                                 "Snow Pass",    "Stadium Run", "Coast Road"};
constexpr std::size_t kUnlockedLevels = 3;

// Clones one row per name under the list's content. The index decides the look: with 3 unlocked,
// rows 0 to 2 can be pressed and show a star, while rows 3 to 6 take the locked tint.
void fillLevelList(const UiLayout& ui) {
  engine::Transform& content = ui.object("LevelList/Content").transform();
  const engine::TemplateRef row = ui.templateOf("LevelRow");
  for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
    GameObject& r = engine::instantiate(*row, &content);
    r.setName("Level" + std::to_string(i + 1));
    const bool unlocked = i < kUnlockedLevels;
    auto& button = ui.part<platform::Button>(r, "");
    button.interactable = unlocked;
    if (!unlocked) ui.part<platform::Image>(r, "").color = ui.color("lockedRow");
    ui.part<platform::Text>(r, "Name").setText(std::to_string(i + 1) + ". " + kLevelNames[i]);
    ui.partObject(r, "Star").setActive(unlocked);
  }
}

} // namespace

void buildShowroomHud() {
  const UiLayout ui = UiLayout::build("ui/showroom_hud.json");
  platform::Canvas& canvas = ui.canvas();
  auto& hud = canvas.gameObject().addComponent<ShowroomHud>();
  hud.timer = ui.get<platform::Text>("TimerPanel/Timer");
  hud.gauge = ui.get<platform::Image>("Speedometer/SpeedFill");
  hud.speed = ui.get<platform::Text>("Speedometer/Speed");

  ui.get<platform::Slider>("SettingsPanel/Volume").onValueChanged.addListener([](float v) {
    platform::AudioListener::setVolume(v);
  });
  // One group holds both camera toggles, so they act as alternatives.
  auto& cameras = ui.object("SettingsPanel").addComponent<platform::ToggleGroup>();
  ui.get<platform::Toggle>("SettingsPanel/ChaseCam").setGroup(&cameras);
  ui.get<platform::Toggle>("SettingsPanel/CabinCam").setGroup(&cameras);
  fillLevelList(ui);

  // Pause freezes the showroom's clock.
  ui.get<platform::Button>("PauseButton").onClick.addListener([] {
    // Any nonzero scale goes to 0, and 0 goes back to exactly 1, so a slow-motion scale is not
    // restored.
    engine::Time::setTimeScale(engine::Time::timeScale() == 0 ? 1.0f : 0.0f);
  });

  platform::buildOnScreenControls(canvas);
  canvas.gameObject().addComponent<FrameLabel>();

  // Without a bus these fields keep their defaults; a bus without a door still lends its sound.
  if (GameObject* bus = GameObject::find("Bus")) {
    hud.engineSound = bus->getComponent<platform::AudioSource>();
    if (engine::Transform* door = bus->transform().find("Door"))
      hud.door = door->gameObject().getComponent<platform::Animator>();
  }
}

} // namespace scenes
