/*
 * Answers questions about the machine, screen and application from one process-wide state. Most
 * setters just store a value for the matching getter to return. Memory and network look at their
 * override first and ask the operating system only when none is set. The frame-rate cap is the
 * exception: it lives in the running engine's time state.
 */
#include "platform/engine/device.h"

#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <unistd.h>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// An empty optional means no override, so the machine itself is asked.
struct DeviceState {
  std::optional<int> memoryOverride;
  std::optional<NetworkReachability> networkOverride;
  std::map<std::string, bool, std::less<>> installedApps;
  int width = 1280;
  int height = 720;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = false;
  int quality = 2;
  int vSync = 1;
  bool hardShadowsOnly = false;
  bool quit = false;
  bool headless = true;
  std::string dataPath = ".";
};
// Built on first use, so it can be called before main() without depending on the order in which
// globals are initialised.
DeviceState& st() {
  static DeviceState s;
  return s;
}

int realMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf reports failure as -1; the caller then sees 0 MB.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so the byte count fits where long has 32 bits. 4194304 pages of
  // 4096 bytes give 16384 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool anyInterfaceUp() {
  ifaddrs* list = nullptr;
  // If the interfaces cannot be listed, the device counts as offline.
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface may have no address at all, so the null check must come before sa_family is
    // read below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) {
      up = true;
      // Leaves the loop instead of returning, so the list is still freed.
      break;
    }
  }
  freeifaddrs(list);
  return up;
}
} // namespace

int Device::systemMemoryMB() { return st().memoryOverride ? *st().memoryOverride : realMemoryMB(); }
void Device::setSystemMemoryOverrideMB(std::optional<int> mb) { st().memoryOverride = mb; }

NetworkReachability Device::internetReachability() {
  if (st().networkOverride) return *st().networkOverride;
  // The kind of connection is not examined: a running interface is reported as local network, and
  // the carrier value can come only from an override.
  return anyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
void Device::setNetworkOverride(std::optional<NetworkReachability> r) { st().networkOverride = r; }

bool Device::isApplicationInstalled(std::string_view packageName) {
  // Uses find rather than [], so asking about an unknown package does not add it.
  auto it = st().installedApps.find(packageName);
  return it != st().installedApps.end() && it->second;
}
void Device::setApplicationInstalled(std::string packageName, bool installed) {
  st().installedApps[std::move(packageName)] = installed;
}
std::string Device::deviceModel() { return "Desktop"; }

int Screen::width() { return st().width; }
int Screen::height() { return st().height; }
void Screen::setSize(int width, int height) {
  st().width = width;
  st().height = height;
}
ScreenOrientation Screen::orientation() { return st().orientation; }
void Screen::setOrientation(ScreenOrientation o) { st().orientation = o; }
bool Screen::isPortrait() {
  return st().orientation == ScreenOrientation::Portrait || st().orientation == ScreenOrientation::PortraitUpsideDown;
}
bool Screen::fullScreen() { return st().fullScreen; }
void Screen::setFullScreen(bool on) { st().fullScreen = on; }

int QualitySettings::level() { return st().quality; }
void QualitySettings::setLevel(int level) { st().quality = level; }
int QualitySettings::vSyncCount() { return st().vSync; }
void QualitySettings::setVSyncCount(int count) { st().vSync = count; }
bool QualitySettings::hardShadowsOnly() { return st().hardShadowsOnly; }
void QualitySettings::setHardShadowsOnly(bool on) { st().hardShadowsOnly = on; }

// Only raises a flag; the current frame runs on, and constructing an engine lowers it again.
void Application::quit() { st().quit = true; }
bool Application::quitRequested() { return st().quit; }
void Application::clearQuitRequest() { st().quit = false; }
void Application::openURL(std::string_view url) { Log::info("Open URL: " + std::string(url)); }
// Needs a running engine, as Engine::current() asserts one.
int Application::targetFrameRate() { return Engine::current().time().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { Engine::current().time().targetFrameRate = fps; }
RuntimePlatform Application::platform() { return RuntimePlatform::LinuxPlayer; }
bool Application::isHeadless() { return st().headless; }
void Application::setHeadless(bool headless) { st().headless = headless; }
const std::string& Application::dataPath() { return st().dataPath; }
void Application::setDataPath(std::string path) { st().dataPath = std::move(path); }

} // namespace engine
