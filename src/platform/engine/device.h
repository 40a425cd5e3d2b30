#pragma once
// Facts about the device, the screen and the application, with overrides for tests and for
// the command line (--memory-mb, --offline).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Device {
public:
  // The machine's memory in MB, or the override.
  static int systemMemoryMB();
  static void setSystemMemoryOverrideMB(std::optional<int> mb);
  // Whether a network interface other than loopback is up, or the override.
  static NetworkReachability internetReachability();
  static bool networkReachable() { return internetReachability() != NetworkReachability::NotReachable; }
  static void setNetworkOverride(std::optional<NetworkReachability> r);
  // Whether another application (by package name) is installed; none is, unless set.
  static bool isApplicationInstalled(std::string_view packageName);
  static void setApplicationInstalled(std::string packageName, bool installed);
  static std::string deviceModel();
};

enum class ScreenOrientation {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};

class Screen {
public:
  static int width();
  static int height();
  // The window reports its size here; a null window keeps the defaults (1280 x 720).
  static void setSize(int width, int height);
  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation o);
  static bool isPortrait();
  static bool fullScreen();
  static void setFullScreen(bool on);
};

class QualitySettings {
public:
  static int level();
  static void setLevel(int level);
  static int vSyncCount();
  static void setVSyncCount(int count);
  static bool hardShadowsOnly();
  static void setHardShadowsOnly(bool on);
};

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
  static void quit();
  static bool quitRequested();
  static void clearQuitRequest();
  // There is no browser to open here: the address is logged.
  static void openURL(std::string_view url);
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static RuntimePlatform platform();
  static bool isHeadless();
  static void setHeadless(bool headless);
  static bool isMobilePlatform() { return false; }
  // The folder for saved state (the store file, logs).
  static const std::string& dataPath();
  static void setDataPath(std::string path);
};

} // namespace engine
