#include "scenes/menu_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/mts.h"
#include "core/vehicle_database.h"
#include "frontend/cross_promo_button.h"
#include "frontend/ignore_ui_raycast_when_inactive.h"
#include "frontend/loading_call_button.h"
#include "frontend/loading_panel_show_hide.h"
#include "frontend/main_menu_script.h"
#include "frontend/random_sprite_on_enable.h"
#include "frontend/sprite_change_tween.h"
#include "frontend/sprite_changer.h"
#include "frontend/toggle_color.h"
#include "frontend/tween_slider_val.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle/vehicle_catalog.h"
#include "scenes/prefabs/garage_model.h"
#include "scenes/prefabs/level_screen.h"
#include "scenes/prefabs/player_vehicle.h"
#include "scenes/prefabs/ui_actions.h"
#include "scenes/prefabs/ui_layout.h"
#include "scenes/prefabs/vehicle_models.h"
#include "scenes/showroom_models.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::Color;

namespace {

// The stands stand on a ring round the camera, which turns to face the one on show.
constexpr float kRingRadius = 19.0f;
constexpr float kViewHeight = 3.4f;
constexpr float kSpotHeight = -0.2f;
constexpr float kTurnSeconds = 14.0f; // one turn of a stand
// Longest the loading screen waits for a scene; a load replaces the menu well before.
constexpr float kLoadingSeconds = 8.0f;

platform::MaterialRef paint(const char* name, Color c, float smooth = 0.3f) {
  auto m = platform::Materials::create(name, c);
  m->smoothness = smooth;
  return m;
}

void buildLighting() {
  auto& rs = platform::RenderSettings::current();
  rs = {};
  rs.fogColor = {0.62f, 0.72f, 0.86f, 1};
  rs.fogStart = 30;
  rs.fogEnd = 140;
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({48, 30, 0});
  sun.addComponent<platform::Light>().intensity = 1.1f;
}

// Floor, a stand per vehicle with the model turning on its top, and the database that shows
// one at a time.
VehicleDatabase& buildShowroom(platform::VirtualCamera& view) {
  auto plane = platform::Mesh::primitive(platform::PrimitiveShape::Plane);
  auto cylinder = platform::Mesh::primitive(platform::PrimitiveShape::Cylinder);
  GameObject& floor =
      showroom::placeMesh("Floor", plane, {paint("ShowroomFloor", {0.32f, 0.35f, 0.4f, 1}, 0.6f)}, {0, 0, 0});
  floor.transform().setLocalScale({120, 1, 120});
  auto standPaint = paint("Stand", {0.85f, 0.86f, 0.9f, 1}, 0.7f);
  auto ringPaint = paint("StandRing", {1, 0.78f, 0.2f, 1}, 0.5f);
  ringPaint->emission = 0.35f;

  GameObject& dbObject = GameObject::create("VehicleDatabase");
  auto& db = dbObject.addComponent<VehicleDatabase>();
  db.virtCam = &view;
  // The player's vehicle list, shared with the gameplay scenes' spawner, so the bus bought and
  // chosen here is the one driven.
  const auto& list = scenes::selectableVehicleList().vehicles;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const content::VehicleEntry& entry = list[i];
    const engine::VehicleDefinition bus = scenes::vehicleDefinitionOf(entry);
    const Color body{entry.paint.r, entry.paint.g, entry.paint.b, entry.paint.a};
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(list.size());
    const float rad = yaw * engine::kPi / 180.0f;
    const Vec3 at{kRingRadius * std::sin(rad), 0, kRingRadius * std::cos(rad)};
    // The spot the camera looks at: above the stand's centre, at the bus's middle.
    GameObject& spot = GameObject::create("ShowroomSpot" + std::to_string(i));
    spot.transform().setPosition(at + Vec3(0, kSpotHeight, 0));
    GameObject& stand = showroom::placeMesh("Stand", cylinder, {standPaint}, at + Vec3(0, 0.15f, 0));
    stand.transform().setLocalScale({bus.length * 0.9f, 0.3f, bus.length * 0.9f});
    GameObject& rim = showroom::placeMesh("StandRing", cylinder, {ringPaint}, at + Vec3(0, 0.05f, 0));
    rim.transform().setLocalScale({bus.length * 0.95f, 0.1f, bus.length * 0.95f});

    GameObject& model = vehicle_models::placeModel(bus, body, at + Vec3(0, 0.3f, 0), yaw + 150);
    garage_parts::addCustomizations(model, bus, static_cast<int>(i), body);
    const float startYaw = yaw + 150;
    auto& turn = model.addComponent<platform::Animation>();
    turn.addClip("Turn", {kTurnSeconds, true, [startYaw](engine::Transform& t, float s) {
                            t.setEulerAngles({0, startYaw + 360.0f * s, 0});
                          }});
    turn.playAutomatically = true;
    db.allVehicles.push_back({entry.name, entry.price, &spot});
  }
  return db;
}

struct MenuCamera {
  engine::Ref<platform::VirtualCamera> view;
};

MenuCamera buildCamera() {
  GameObject& cam = GameObject::create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, kViewHeight, 0});
  auto& c = cam.addComponent<engine::Camera>();
  c.fieldOfView = 50;
  c.backgroundColor = {0.45f, 0.62f, 0.85f, 1};
  cam.addComponent<platform::AudioListener>();
  cam.addComponent<platform::CameraBrain>().blendSeconds = 0;

  GameObject& v = GameObject::create("ShowroomView");
  v.transform().setPosition({0, kViewHeight, 0});
  auto& view = v.addComponent<platform::VirtualCamera>();
  view.fieldOfView = 50;
  return {&view};
}

void show(GameObject& go, bool on) { go.setActive(on); }

void onClick(const UiLayout& l, std::string_view path, std::function<void()> fn) {
  l.get<platform::Button>(path).onClick.addListener(std::move(fn));
}

// A button that would open a scene the game does not have yet is not shown.
void showIfBuilt(const UiLayout& l, std::string_view path, int scene) {
  if (!engine::SceneManager::hasScene(scene)) l.object(path).setActive(false);
}

void wirePlayScreen(const UiLayout& l, engine::Ref<MainMenuScript> m) {
  MainMenuScript& menu = *m;
  menu.playScreenCanvas = &l.object("PlayScreen");
  onClick(l, "PlayScreen/Play", call(m, &MainMenuScript::playScreenOptions, 4));
  onClick(l, "PlayScreen/Side/Settings", call(m, &MainMenuScript::playScreenOptions, 2));
  onClick(l, "PlayScreen/Side/FreeCash", call(m, &MainMenuScript::CallVideoAds));
  // The gift's icon shows another of the rewards each time the button is pressed.
  auto& gift = l.object("PlayScreen/Side/FreeCash/Icon").addComponent<SpriteChanger>();
  gift.imagesList = {"Coin", "Star", "Heart"};
  onClick(l, "PlayScreen/Side/FreeCash", call(engine::Ref<SpriteChanger>(gift), &SpriteChanger::NextImage));
  onClick(l, "PlayScreen/Side/Share", call(m, &MainMenuScript::share));
  onClick(l, "PlayScreen/Side/RateUs", call(m, &MainMenuScript::playScreenOptions, 5));
  // Rating needs a store page; without one the button is not shown.
  if (menu.externalPageLink.empty()) l.object("PlayScreen/Side/RateUs").setActive(false);

  onClick(l, "PlayScreen/MiniGames/PortraitParking", call(m, &MainMenuScript::LoadPortraitMode));
  onClick(l, "PlayScreen/MiniGames/ZigZag", call(m, &MainMenuScript::LoadZigZagMode));
  onClick(l, "PlayScreen/MiniGames/ParkingPuzzle", call(m, &MainMenuScript::LoadUnlockParkingMode));
  showIfBuilt(l, "PlayScreen/MiniGames/PortraitParking", MTS::PORTRAITPARKING_INDEX);
  showIfBuilt(l, "PlayScreen/MiniGames/ZigZag", MTS::ZIGZAG_INDEX);
  showIfBuilt(l, "PlayScreen/MiniGames/ParkingPuzzle", MTS::PUZZLEPARKING_INDEX);
  const bool anyMiniGame = engine::SceneManager::hasScene(MTS::PORTRAITPARKING_INDEX) ||
                           engine::SceneManager::hasScene(MTS::ZIGZAG_INDEX) ||
                           engine::SceneManager::hasScene(MTS::PUZZLEPARKING_INDEX);
  if (!anyMiniGame) l.object("PlayScreen/MiniGames/Heading").setActive(false);

  GameObject& more = l.object("PlayScreen/Side/MoreGames");
  auto& promo = more.addComponent<CrossPromoButton>();
  promo.bundleID = "com.citybusdriver.parkingpuzzle";
  engine::Ref<CrossPromoButton> promoRef(promo);
  onClick(l, "PlayScreen/Side/MoreGames", call(promoRef, &CrossPromoButton::HandleClick));
}

void wireSettings(const UiLayout& l, engine::Ref<MainMenuScript> m) {
  MainMenuScript& menu = *m;
  menu.settingsScreenCanvas = &l.object("SettingsScreen");
  menu.adsPersonalizationPanel = &l.object("SettingsScreen/AdsPanel");
  const std::string card = "SettingsScreen/Card/";
  menu.soundOn = &l.object(card + "Sound/On");
  menu.soundOff = &l.object(card + "Sound/Off");
  menu.musicOn = &l.object(card + "Music/On");
  menu.musicOff = &l.object(card + "Music/Off");
  menu.vibOn = &l.object(card + "Vibration/On");
  menu.vibOff = &l.object(card + "Vibration/Off");
  menu.AdsPersOn = &l.object(card + "Ads/On");
  menu.AdsPersOff = &l.object(card + "Ads/Off");
  onClick(l, card + "Sound", call(m, &MainMenuScript::switchSoundStatus));
  onClick(l, card + "Music", call(m, &MainMenuScript::switchMusicStatus));
  onClick(l, card + "Vibration", call(m, &MainMenuScript::switchVibrationStatus));
  onClick(l, card + "Ads", call(m, &MainMenuScript::ShowAdsPersonalizationPanel));
  onClick(l, card + "Back", call(m, &MainMenuScript::setting_back));
  engine::Ref<GameObject> adsPanel(l.object("SettingsScreen/AdsPanel"));
  auto closeAds = [adsPanel] {
    if (adsPanel) adsPanel->setActive(false);
  };
  onClick(l, "SettingsScreen/AdsPanel/Card/Yes", call(m, &MainMenuScript::SetAdsPersonalizationON));
  onClick(l, "SettingsScreen/AdsPanel/Card/No", call(m, &MainMenuScript::SetAdsPersonalizationOFF));
  onClick(l, "SettingsScreen/AdsPanel/Card/Yes", closeAds);
  onClick(l, "SettingsScreen/AdsPanel/Card/No", closeAds);
  // The rows flash their colour while pressed through the keyboard as well as the pointer.
  for (const char* row : {"Sound", "Music", "Vibration", "Ads"}) {
    auto& tc = l.object(card + row).addComponent<toggle_color>();
    tc.color1 = l.get<platform::Image>(card + row).color;
    tc.color2 = {0.26f, 0.32f, 0.44f, 0.97f};
    engine::Ref<toggle_color> tcRef(tc);
    onClick(l, card + row, call(tcRef, &toggle_color::modify_color));
  }
}

void wireShowroom(const UiLayout& l, engine::Ref<MainMenuScript> m) {
  MainMenuScript& menu = *m;
  menu.vehicleSelectionCanvas = &l.object("VehicleSelection");
  menu.vehicleNameText = &l.get<platform::Text>("VehicleSelection/NameBand/Name");
  menu.vehiclePricePlaceHolder = &l.get<platform::Text>("VehicleSelection/PriceBand/Price");
  menu.buyButton = &l.object("VehicleSelection/Buy");
  menu.playGarageButton = &l.object("VehicleSelection/Play");
  onClick(l, "VehicleSelection/Back", call(m, &MainMenuScript::carSelectionOptions, 0));
  onClick(l, "VehicleSelection/Play", call(m, &MainMenuScript::carSelectionOptions, 1));
  onClick(l, "VehicleSelection/Previous", call(m, &MainMenuScript::carSelectionOptions, 2));
  onClick(l, "VehicleSelection/Next", call(m, &MainMenuScript::carSelectionOptions, 3));
  onClick(l, "VehicleSelection/Buy", call(m, &MainMenuScript::buyVehicle));
  onClick(l, "VehicleSelection/Customise", call(m, &MainMenuScript::CustomiseVehicle));
  // The garage opens from the customise button once the game has it.
  if (engine::SceneManager::hasScene(MTS::CUSTOMIZATION_INDEX))
    menu.modifyButton = &l.object("VehicleSelection/Customise");
  else
    l.object("VehicleSelection/Customise").setActive(false);
  // Hidden buy and play buttons never catch a touch meant for the other.
  for (const char* b : {"VehicleSelection/Buy", "VehicleSelection/Play"})
    l.object(b).addComponent<IgnoreUiRaycastWhenInactive>();
}

// The loading screen: a loading panel whose bar follows the scene load and whose emblem is a
// random picture each time, shown through a loading call that takes the player back when
// nothing loads behind it. Its controller sits outside the panel, so hiding the panel does
// not stop it.
void wireLoadingPanel(const UiLayout& l, engine::Ref<MainMenuScript> m) {
  auto& bar = l.object("Loading/Progress").addComponent<TweenSliderVal>();
  bar.theSlider = l.get<platform::Slider>("Loading/Progress");
  bar.timeToFill = kLoadingSeconds;
  auto& emblem = l.object("Loading/Emblem").addComponent<RandomSpriteOnEnable>();
  emblem.image = l.get<platform::Image>("Loading/Emblem");
  // The last picture is never picked at random: the star stays the emblem of a plain panel.
  emblem.allSprites = {"Star", "Coin", "Heart", "Horn", "Star"};

  GameObject& controller = GameObject::create("LoadingPanelController");
  auto& panel = controller.addComponent<LoadingPanelShowHide>();
  panel.ShowTime = kLoadingSeconds;
  panel.thisCanvas = l.object("Loading");
  panel.theLoadingText = l.get<platform::Text>("Loading/Text");
  panel.tweenSliderVal = bar;
  panel.randomSprite = emblem;
  auto& loadingCall = controller.addComponent<LoadingCallButton>();
  loadingCall.loadingPanelShowHide = panel;
  loadingCall.toCallAfterLoading = {call(m, &MainMenuScript::leaveLoadingScreenWithoutLoad)};
  m->loadingPanel = panel;
  m->loadingCall = loadingCall;
}

void wireOverlays(const UiLayout& l, MainMenuScript& menu) {
  menu.cashPlaceHolder = &l.get<platform::Text>("CashBar/Cash");
  menu.displayMessageText = &l.object("MessageBox");
  menu.shareConfirmation = &l.object("ShareNote");
  menu.NoInternetCanvas = &l.object("NoInternet");
  // A plain panel while the scene loads behind it, with pictures of the game fading in turn.
  menu.loadingScrenCanvas = &l.object("Loading");
  menu.loadingText = &l.get<platform::Text>("Loading/Text");
  auto& slides = l.object("Loading/Picture").addComponent<SpriteChangeTween>();
  slides.image = &l.get<platform::Image>("Loading/Picture");
  slides.allSprites = {"Wheel", "Fuel", "Coin", "Star"};
  slides.randomOrder = true;
}

} // namespace

void buildMenuScene() {
  buildLighting();
  MenuCamera camera = buildCamera();
  VehicleDatabase& database = buildShowroom(*camera.view);

  GameObject& music = GameObject::create("MenuMusic");
  auto& bg = music.addComponent<platform::AudioSource>();
  bg.clip = platform::AudioClips::find("MenuMusic");
  bg.loop = true;
  bg.volume = 0.45f;

  // The controller's object is made inactive until it is wired, so its creation step sees
  // every screen.
  GameObject& menuObject = GameObject::create("MainMenu");
  menuObject.setActive(false);
  menuObject.addComponent<platform::AudioSource>();
  auto& menu = menuObject.addComponent<MainMenuScript>();
  engine::Ref<MainMenuScript> m(menu);
  menu.click = platform::AudioClips::find("Click");
  menu.bgMusic = &bg;
  menu.database = &database;
  menu.shareText = "I'm driving the city's buses in City Bus Driver. Come and beat my routes!";
  menu.shareLink = "https://citybusdriver.example/get";
  menu.lessCashMessage = "Not enough cash yet: drive a route to earn more";
  menu.selectVehicleMessage = "Buy this bus first, or pick one you own";

  const UiLayout play = UiLayout::build("ui/menu_play.json");
  engine::Transform& canvas = play.canvas().transform();
  wirePlayScreen(play, m);
  const UiLayout settings = UiLayout::build("ui/menu_settings.json", canvas);
  wireSettings(settings, m);
  GameObject& levelScreen = buildLevelScreen(canvas, menu);
  menu.levelScreenCanvas = &levelScreen;
  const UiLayout showroom = UiLayout::build("ui/menu_showroom.json", canvas);
  wireShowroom(showroom, m);
  const UiLayout overlays = UiLayout::build("ui/menu_overlays.json", canvas);
  wireOverlays(overlays, menu);
  wireLoadingPanel(overlays, m);
  // Every button of the menu, the level lists' rows too, takes the keyboard and controller focus.
  play.canvas().navigable = true;

  show(levelScreen, false);
  menuObject.setActive(true);
}

} // namespace scenes
