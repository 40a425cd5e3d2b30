/*
 * Turns the vehicles file into a list ready for use. The two preset tables are read first, because
 * each vehicle then looks up its size and handling in them by name and keeps its own copy. The
 * first bad field ends the load with an error, so a caller gets a complete list or none.
 */
#include "content/vehicle_list.h"

#include <algorithm>
#include <map>

#include "content/json_reader.h"

namespace content {

namespace {

// Scales are kept to what still builds a drivable, sensible vehicle.
constexpr double kMinScale = 0.5, kMaxScale = 2.0;

// A missing key means 1, the model's own value; a present one outside the limits, such as 2.5, is
// refused, not clamped.
float scale(const Field& f, const char* key) {
  return f.has(key) ? static_cast<float>(f[key].asNumber(kMinScale, kMaxScale)) : 1.0f;
}

template <class P>
std::map<std::string, P> readPresets(const Field& top, const char* key, P (*read)(const Field&)) {
  std::map<std::string, P> out;
  const Field list = top[key];
  for (const std::string& name : list.keys()) out.emplace(name, read(list[name.c_str()]));
  return out;
}

VehicleSizePreset readSize(const Field& f) { return {scale(f, "length"), scale(f, "width"), scale(f, "height")}; }

VehicleHandlingPreset readHandling(const Field& f) {
  return {scale(f, "mass"), scale(f, "torque"), scale(f, "topSpeed"), scale(f, "brakes")};
}

// Stores the name in `name` and returns a reference into `presets`, so the map must outlive it;
// the caller copies the preset at once.
template <class P>
const P& preset(const Field& vehicle, const char* key, const std::map<std::string, P>& presets, std::string& name) {
  name = vehicle[key].asString();
  const auto it = presets.find(name);
  // This has to throw, as the next line dereferences the iterator.
  if (it == presets.end()) vehicle[key].fail("is not a preset of the file (\"" + name + "\")");
  return it->second;
}

} // namespace

const std::vector<std::string>& vehicleModelNames() {
  static const std::vector<std::string> names{"bus", "schoolBus"};
  return names;
}

VehicleList loadVehicleList(const std::string& path) {
  const nlohmann::json doc = readJsonFile(path);
  const Field top(doc, path, "");
  const auto sizes = readPresets(top, "sizes", &readSize);
  const auto handling = readPresets(top, "handling", &readHandling);
  VehicleList out;
  out.file = path;
  const Field list = top["vehicles"];
  if (list.size() == 0) list.fail("must list at least one vehicle");
  for (size_t i = 0; i < list.size(); ++i) {
    const Field f = list.at(i);
    VehicleEntry v;
    v.name = f["name"].asString();
    if (v.name.empty()) f["name"].fail("must not be empty");
    v.price = f["price"].asInt(0, 100000000);
    const std::string model = f["model"].asString();
    const auto& models = vehicleModelNames();
    const auto it = std::find(models.begin(), models.end(), model);
    if (it == models.end()) f["model"].fail("must be \"bus\" or \"schoolBus\" (not \"" + model + "\")");
    // The index in the name list is the enum value: "schoolBus" at 1 becomes SchoolBus, so both
    // must keep the same order.
    v.model = static_cast<VehicleModel>(it - models.begin());
    fieldvalue::read(f["paint"], v.paint);
    v.size = preset(f, "size", sizes, v.sizeName);
    v.handling = preset(f, "handling", handling, v.handlingName);
    out.vehicles.push_back(std::move(v));
  }
  return out;
}

} // namespace content
