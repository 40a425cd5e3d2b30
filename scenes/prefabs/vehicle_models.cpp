#include "scenes/prefabs/vehicle_models.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "scenes/prefabs/boat_model.h"
#include "scenes/prefabs/bus_stop.h"
#include "scenes/prefabs/presets.h"

namespace scenes::vehicle_models {

using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The box-and-primitive shorthand of the builders below.
struct Parts {
  platform::Mesh& m;
  void box(Vec3 at, Vec3 size, int slot, Vec3 euler = {0, 0, 0}) {
    m.add(PrimitiveShape::Box, at, size, slot,
          euler == Vec3(0, 0, 0) ? engine::Quat(1, 0, 0, 0) : engine::quatFromEuler(euler));
  }
  void cylinder(Vec3 at, Vec3 size, int slot, Vec3 euler = {0, 0, 0}) {
    m.add(PrimitiveShape::Cylinder, at, size, slot,
          euler == Vec3(0, 0, 0) ? engine::Quat(1, 0, 0, 0) : engine::quatFromEuler(euler));
  }
  void wedge(Vec3 at, Vec3 size, int slot, Vec3 euler = {0, 0, 0}) {
    m.add(PrimitiveShape::Wedge, at, size, slot,
          euler == Vec3(0, 0, 0) ? engine::Quat(1, 0, 0, 0) : engine::quatFromEuler(euler));
  }
  // A box spanning z0..z1 (skipped when empty).
  void span(float x, float y, float z0, float z1, float sx, float sy, int slot) {
    if (z1 - z0 > 0.01f) box({x, y, (z0 + z1) / 2}, {sx, sy, z1 - z0}, slot);
  }
};

// The sizes every land model shares.
struct Frame {
  float len, w, hw, h, base, r, front, rear, axleF, axleR;
  explicit Frame(const engine::VehicleDefinition& d)
      : len(d.length), w(d.width), hw(d.width / 2), h(d.height), base(d.groundClearance), r(d.wheelRadius),
        front(d.length / 2), rear(-d.length / 2), axleF(d.wheelbase / 2), axleR(-d.wheelbase / 2) {}
  float archHalf() const { return r + 0.22f; }
  float archTop() const { return 2 * r + 0.12f; }
};

// The lower body from the floor to `top` between front and rear z, with wheel arches cut out
// over each axle and the dark wheel wells behind them.
void lowerBody(Parts& p, const Frame& f, float z0, float z1, float top, int slot) {
  const float a = f.archHalf(), archTop = std::min(f.archTop(), top);
  float at = z0;
  for (float axle : {f.axleR, f.axleF}) {
    if (axle + a < z0 || axle - a > z1) continue;
    p.span(0, (f.base + top) / 2, at, axle - a, f.w, top - f.base, slot);
    p.span(0, (archTop + top) / 2, std::max(z0, axle - a), std::min(z1, axle + a), f.w, top - archTop, slot);
    p.box({0, (f.base + archTop) / 2 + 0.02f, axle}, {f.w - 0.5f, archTop - f.base, 2 * a}, Interior);
    at = axle + a;
  }
  p.span(0, (f.base + top) / 2, at, z1, f.w, top - f.base, slot);
}

// Mirrors on arms at the front corners, hanging forward of the windscreen.
void mirrors(Parts& p, const Frame& f, float armY, float headY, float z) {
  for (float s : {-1.0f, 1.0f}) {
    p.box({s * (f.hw + 0.12f), armY, z + 0.1f}, {0.28f, 0.05f, 0.05f}, Trim, {0, s * 30.0f, 0});
    p.box({s * (f.hw + 0.24f), (armY + headY) / 2, z + 0.18f}, {0.04f, armY - headY, 0.04f}, Trim);
    p.box({s * (f.hw + 0.25f), headY, z + 0.2f}, {0.14f, 0.42f, 0.24f}, Trim);
    p.box({s * (f.hw + 0.25f), headY, z + 0.07f}, {0.11f, 0.36f, 0.02f}, Glass);
  }
}

// Lenses behind the lamp objects, a little larger so a rim shows around a lit lamp.
void lenses(Parts& p, const LampLayout& l) {
  const Vec3 rim{0.05f, 0.05f, -0.02f};
  for (int i = 0; i < 2; ++i) {
    p.box(l.headlight[i] - Vec3(0, 0, 0.04f), l.headlightSize + rim, Lens);
    p.box(l.brake[i] + Vec3(0, 0, 0.04f), l.brakeSize + rim, RedLens);
    p.box(l.reverse[i] + Vec3(0, 0, 0.04f), l.reverseSize + rim, Lens);
    p.box(l.indicatorFront[i] - Vec3(0, 0, 0.04f), l.indicatorSize + rim, AmberLens);
    p.box(l.indicatorRear[i] + Vec3(0, 0, 0.04f), l.indicatorSize + rim, AmberLens);
    const float s = i == 0 ? 1.0f : -1.0f; // towards the body
    p.box(l.indicatorSide[i] + Vec3(s * 0.02f, 0, 0), l.sideIndicatorSize + Vec3(-0.02f, 0.04f, 0.04f), AmberLens);
  }
}

// A window band from z0 to z1 between sill and head, with pillars every `bay` metres.
void windowBand(Parts& p, const Frame& f, float z0, float z1, float sill, float head, float bay) {
  const float hgt = head - sill, y = (sill + head) / 2;
  p.box({0, y, (z0 + z1) / 2}, {f.w + 0.02f, hgt, z1 - z0}, Glass);
  const int bays = std::max(1, static_cast<int>(std::round((z1 - z0) / bay)));
  for (int i = 0; i <= bays; ++i) {
    const float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(bays);
    for (float side : {-1.0f, 1.0f}) p.box({side * (f.hw + 0.01f), y, z}, {0.05f, hgt, 0.14f}, Paint);
  }
}

void bumpers(Parts& p, const Frame& f, float frontZ, float rearZ) {
  p.box({0, f.base + 0.18f, frontZ + 0.08f}, {f.w + 0.06f, 0.32f, 0.2f}, Trim);
  p.box({0, f.base + 0.18f, rearZ - 0.08f}, {f.w + 0.06f, 0.32f, 0.2f}, Trim);
}

// A city bus, or with a bonnet the school bus: low floor, long window band, big windscreen,
// destination board, roof units.
void bus(Parts& p, const engine::VehicleDefinition& d, const LampLayout& l) {
  const Frame f(d);
  const bool school = d.kind == engine::VehicleKind::SchoolBus;
  const float bonnet = school ? 1.5f : 0.0f;
  const float cabFront = f.front - bonnet;
  const float sill = f.base + (f.h - f.base) * 0.40f, roof = f.h - 0.1f, head = roof - 0.28f;
  lowerBody(p, f, f.rear, cabFront, sill, Paint);
  if (school) {
    // The bonnet over the front axle, its grille between the headlights.
    lowerBody(p, f, cabFront, f.front, f.base + 1.35f, Paint);
    p.box({0, f.base + 1.36f, f.front - bonnet / 2}, {f.w - 0.5f, 0.06f, bonnet - 0.1f}, Paint);
    p.box({0, f.base + 0.85f, f.front + 0.01f}, {f.w * 0.42f, 0.6f, 0.04f}, Chrome);
    for (float y : {sill - 0.05f, f.base + 0.55f}) p.box({0, y, f.rear + f.len / 2}, {f.w + 0.03f, 0.07f, f.len}, Trim);
  }
  // Upper body: the band above the windows, the windows and the pillars.
  p.box({0, (head + roof) / 2, (f.rear + cabFront) / 2}, {f.w, roof - head, cabFront - f.rear}, Paint);
  p.box({0, (sill + head) / 2, (f.rear + cabFront) / 2}, {f.w - 0.06f, head - sill, cabFront - f.rear - 0.8f},
        Interior);
  windowBand(p, f, f.rear + 0.5f, cabFront - 0.4f, sill + 0.08f, head, 1.55f);
  p.box({f.hw - 0.08f, (sill + head) / 2, cabFront - 0.2f}, {0.16f, head - sill, 0.4f}, Paint);
  p.box({-f.hw + 0.08f, (sill + head) / 2, cabFront - 0.2f}, {0.16f, head - sill, 0.4f}, Paint);
  p.box({0, (sill + head) / 2, f.rear + 0.25f}, {f.w, head - sill, 0.5f}, Paint);
  // Windscreen down to the dashboard, wipers, destination board.
  const float screenLow = school ? f.base + 1.45f : sill - 0.55f;
  p.box({0, (screenLow + head) / 2, cabFront + 0.01f}, {f.w - 0.18f, head - screenLow, 0.04f}, Glass);
  for (float x : {-0.45f, 0.45f})
    p.box({x, screenLow + 0.08f, cabFront + 0.04f}, {0.75f, 0.04f, 0.03f}, Trim, {0, 0, x < 0 ? 18.0f : -18.0f});
  p.box({0, (head + roof) / 2, cabFront + 0.02f}, {f.w * 0.72f, (roof - head) * 0.75f, 0.04f}, Headlight);
  // Rear window and engine grille.
  const Vec3 rearWindow{f.w - 0.5f, (head - sill) * 0.6f, 0.04f};
  p.box({0, (sill + head) / 2 + 0.1f, f.rear - 0.005f}, rearWindow - Vec3(0.04f, 0.04f, 0.03f), Interior);
  p.box({0, (sill + head) / 2 + 0.1f, f.rear - 0.02f}, rearWindow, Glass);
  p.box({0, f.base + 0.75f, f.rear - 0.01f}, {f.w * 0.5f, 0.35f, 0.04f}, Trim);
  // Roof: rounded edges, a visor over the windscreen, the air-conditioning unit and a hatch.
  for (float side : {-1.0f, 1.0f})
    p.cylinder({side * (f.hw - 0.14f), roof - 0.06f, (f.rear + cabFront) / 2}, {0.3f, cabFront - f.rear - 0.02f, 0.3f},
               Paint, {90, 0, 0});
  p.wedge({0, roof - 0.05f, cabFront - 0.1f}, {f.w - 0.3f, 0.2f, 0.35f}, Paint, {0, 180, 0});
  p.box({0, roof + 0.04f, (f.rear + cabFront) / 2}, {f.w - 0.12f, 0.08f, cabFront - f.rear - 0.2f}, Paint);
  p.box({0, roof + 0.2f, (f.rear + cabFront) / 2 - 1.0f}, {f.w * 0.6f, 0.26f, 2.4f}, Trim);
  p.box({0, roof + 0.12f, cabFront - 1.6f}, {0.8f, 0.08f, 0.8f}, Chrome);
  // The skirt, the doorway behind the sliding door, a white stripe at the sill.
  // The skirt runs between the wheel arches, so the wheels show whole.
  const float arch = f.archHalf();
  const float skirt = f.base + 0.12f;
  p.span(0, skirt, f.rear, f.axleR - arch, f.w + 0.02f, 0.24f, Trim);
  p.span(0, skirt, f.axleR + arch, std::min(cabFront, f.axleF - arch), f.w + 0.02f, 0.24f, Trim);
  p.span(0, skirt, f.axleF + arch, cabFront, f.w + 0.02f, 0.24f, Trim);
  const float door = std::min(kDoorAhead, f.front - 1.2f);
  p.box({f.hw + 0.01f, f.base + (f.h - f.base) * 0.42f, door}, {0.02f, (f.h - f.base) * 0.82f, 1.16f}, Interior);
  if (!school) p.box({0, sill, (f.rear + cabFront) / 2}, {f.w + 0.03f, 0.08f, cabFront - f.rear}, White);
  bumpers(p, f, f.front, f.rear);
  mirrors(p, f, head - 0.05f, head - 0.6f, cabFront);
  lenses(p, l);
}

// The cab of a truck, `cabLen` long from the front, up to `top`.
void truckCab(Parts& p, const Frame& f, float cabLen, float top, bool crew) {
  const float back = f.front - cabLen, sill = f.base + (top - f.base) * 0.5f;
  lowerBody(p, f, back, f.front, sill, Paint);
  p.box({0, (sill + top) / 2, f.front - cabLen / 2}, {f.w, top - sill, cabLen}, Paint);
  // Windscreen, side windows, the grille and a roof fairing.
  // Each pane over a dark panel, so the cab reads as hollow behind it.
  const Vec3 screen{0, (sill + top - 0.15f) / 2 + 0.05f, f.front + 0.01f};
  const Vec3 screenSize{f.w - 0.2f, top - sill - 0.35f, 0.04f};
  p.box(screen - Vec3(0, 0, 0.005f), screenSize - Vec3(0.04f, 0.04f, 0.03f), Interior);
  p.box(screen, screenSize, Glass);
  const int windows = crew ? 2 : 1;
  for (int i = 0; i < windows; ++i) {
    const Vec3 at{0, (sill + top) / 2 + 0.05f, f.front - 0.75f - 1.2f * static_cast<float>(i)};
    p.box(at, {f.w + 0.01f, top - sill - 0.44f, 0.91f}, Interior);
    p.box(at, {f.w + 0.02f, top - sill - 0.4f, 0.95f}, Glass);
  }
  p.box({0, f.base + 0.75f, f.front + 0.015f}, {f.w * 0.5f, sill - f.base - 0.6f, 0.04f}, Chrome);
  for (int i = 0; i < 4; ++i)
    p.box({0, f.base + 0.55f + 0.14f * static_cast<float>(i), f.front + 0.03f}, {f.w * 0.48f, 0.03f, 0.02f}, Trim);
  p.wedge({0, top + 0.2f, f.front - cabLen / 2 - 0.2f}, {f.w - 0.3f, 0.4f, cabLen - 0.6f}, Paint, {0, 180, 0});
  p.box({0, f.base + 0.12f, f.front - cabLen / 2}, {f.w + 0.02f, 0.24f, cabLen}, Trim);
  mirrors(p, f, top - 0.3f, top - 0.85f, f.front - 0.2f);
}

// The frame under a body: rails, mudguards over the rear wheels, a fuel tank, and steps.
void chassis(Parts& p, const Frame& f, float z0, float z1) {
  p.box({0, f.base + 0.35f, (z0 + z1) / 2}, {f.w - 0.6f, 0.3f, z1 - z0}, Trim);
  p.box({0, 2 * f.r + 0.16f, f.axleR}, {f.w + 0.04f, 0.06f, 2 * f.archHalf()}, Trim);
  p.cylinder({-f.hw + 0.35f, f.base + 0.45f, (f.axleR + f.axleF) / 2 + 0.3f}, {0.55f, 1.2f, 0.55f}, Chrome, {90, 0, 0});
}

// A rigid truck: cab, the frame, and a ribbed box body with rear doors.
void truck(Parts& p, const engine::VehicleDefinition& d, const LampLayout& l) {
  const Frame f(d);
  const float cabLen = 2.3f, gap = 0.15f, boxFront = f.front - cabLen - gap, boxLow = 2 * f.r + 0.2f;
  truckCab(p, f, cabLen, f.h - 0.5f, false);
  chassis(p, f, f.rear, boxFront);
  p.box({0, (boxLow + f.h) / 2, (f.rear + boxFront) / 2}, {f.w, f.h - boxLow, boxFront - f.rear}, Cargo);
  const int ribs = static_cast<int>((boxFront - f.rear) / 0.9f);
  for (int i = 0; i <= ribs; ++i) {
    const float z = f.rear + 0.05f + (boxFront - f.rear - 0.1f) * static_cast<float>(i) / static_cast<float>(ribs);
    p.box({0, (boxLow + f.h) / 2, z}, {f.w + 0.04f, f.h - boxLow, 0.06f}, Chrome);
  }
  p.box({0, boxLow + 0.45f, (f.rear + boxFront) / 2}, {f.w + 0.05f, 0.35f, boxFront - f.rear - 0.2f}, Paint);
  p.box({0, (boxLow + f.h) / 2, f.rear - 0.02f}, {0.04f, f.h - boxLow - 0.1f, 0.03f}, Trim);
  for (float x : {-0.25f, 0.25f}) p.box({x, boxLow + 1.0f, f.rear - 0.03f}, {0.05f, 0.9f, 0.04f}, Chrome);
  p.cylinder({f.hw - 0.25f, f.h - 0.1f, boxFront + 0.1f}, {0.14f, 1.8f, 0.14f}, Chrome); // exhaust stack
  bumpers(p, f, f.front, f.rear);
  lenses(p, l);
}

// The fire engine: crew cab, a body of lockers, a white band, the beacon bar, the ladder on its
// turntable and the hose reel at the back.
void fireTruck(Parts& p, const engine::VehicleDefinition& d, const LampLayout& l) {
  const Frame f(d);
  const float cabLen = 3.0f, bodyFront = f.front - cabLen - 0.1f, cabTop = f.h - 0.35f;
  truckCab(p, f, cabLen, cabTop, true);
  lowerBody(p, f, f.rear, bodyFront, f.h - 0.3f, Paint);
  for (float s : {-1.0f, 1.0f}) {
    // Locker shutters: ribbed panels between the arches.
    for (int i = 0; i < 6; ++i)
      p.box({s * (f.hw + 0.01f), f.base + 1.2f + 0.22f * static_cast<float>(i), (f.axleR + bodyFront) / 2 + 0.3f},
            {0.03f, 0.04f, bodyFront - f.axleR - 1.2f}, Chrome);
  }
  p.box({0, f.base + 0.95f, f.rear + f.len / 2}, {f.w + 0.04f, 0.18f, f.len}, White);
  // Beacon bar over the cab.
  p.box({0, cabTop + 0.48f, f.front - 0.6f}, {f.w * 0.7f, 0.16f, 0.3f}, Trim);
  for (float x : {-0.55f, 0.0f, 0.55f}) p.box({x, cabTop + 0.6f, f.front - 0.6f}, {0.34f, 0.12f, 0.26f}, TailLight);
  // The ladder: a turntable at the back and two rails with rungs resting on a frame over the cab.
  const float ladderY = f.h + 0.2f, ladderLen = f.len - 1.6f, ladderZ = f.rear + 0.6f + ladderLen / 2;
  p.cylinder({0, f.h - 0.15f, f.rear + 1.3f}, {1.6f, 0.3f, 1.6f}, Trim);
  p.box({0, f.h + 0.05f, f.rear + 1.3f}, {0.9f, 0.3f, 1.2f}, Chrome);
  for (float x : {-0.42f, 0.42f}) {
    p.box({x, ladderY, ladderZ}, {0.08f, 0.18f, ladderLen}, Chrome);
    p.box({x, ladderY - 0.3f, f.front - 1.2f}, {0.06f, 0.55f, 0.06f}, Trim);
  }
  for (float z = ladderZ - ladderLen / 2 + 0.2f; z < ladderZ + ladderLen / 2; z += 0.35f)
    p.box({0, ladderY, z}, {0.84f, 0.05f, 0.05f}, Chrome);
  // The hose reel at the back with its coil, and a line of hose to a nozzle on the side.
  p.cylinder({0, f.base + 1.3f, f.rear - 0.35f}, {1.0f, 1.4f, 1.0f}, Chrome, {0, 0, 90});
  p.cylinder({0, f.base + 1.3f, f.rear - 0.35f}, {1.1f, 1.2f, 1.1f}, Rubber, {0, 0, 90});
  p.box({f.hw + 0.06f, f.base + 1.05f, (f.rear + f.axleR) / 2}, {0.1f, 0.1f, f.axleR - f.rear}, Rubber);
  p.cylinder({f.hw + 0.06f, f.base + 1.05f, f.axleR + 0.2f}, {0.12f, 0.4f, 0.12f}, Chrome, {90, 0, 0});
  bumpers(p, f, f.front, f.rear);
  lenses(p, l);
}

} // namespace

std::vector<platform::MaterialRef> showroomMaterials(platform::Color paint) {
  // The bus's slots; the paint is a private copy in the caller's colour.
  std::vector<platform::MaterialRef> mats = prefabs::modelMaterials("Bus");
  mats.front() = prefabs::material("VehiclePaint")->clone("Paint");
  mats.front()->color = paint;
  return mats;
}

std::vector<platform::MaterialRef> materials(platform::Color paint) {
  std::vector<platform::MaterialRef> mats = showroomMaterials(paint);
  for (const char* name : {"NumberPlate", "VehicleWhite", "LampLens", "LampLensRed", "LampLensAmber", "VehicleInterior",
                           "CargoPanel", "HullBottom"})
    mats.push_back(prefabs::material(name));
  return mats;
}

LampLayout lampLayout(const engine::VehicleDefinition& d) {
  LampLayout l{};
  const float y = d.groundClearance + 0.45f;
  const float front = d.length / 2 + 0.05f, rear = -d.length / 2 - 0.05f;
  const float cornerX = d.width / 2 - 0.12f;
  for (int i = 0; i < 2; ++i) {
    const float s = i == 0 ? -1.0f : 1.0f;
    l.headlight[i] = {s * (d.width / 2 - 0.3f), y, front};
    l.brake[i] = {s * (d.width / 2 - 0.25f), y + 0.05f, rear};
    l.reverse[i] = {s * (d.width / 2 - 0.6f), y - 0.1f, rear};
    l.indicatorFront[i] = {s * cornerX, y + 0.3f, front};
    l.indicatorRear[i] = {s * cornerX, y + 0.35f, rear};
    l.indicatorSide[i] = {s * (d.width / 2 + 0.03f), y, d.length / 2 - 1.0f};
  }
  l.headlightSize = {0.5f, 0.26f, 0.06f};
  l.brakeSize = {0.34f, 0.4f, 0.06f};
  l.reverseSize = {0.2f, 0.16f, 0.06f};
  l.indicatorSize = {0.22f, 0.16f, 0.06f};
  l.sideIndicatorSize = {0.05f, 0.12f, 0.3f};
  return l;
}

platform::MeshRef bodyMesh(const engine::VehicleDefinition& d) {
  if (d.boat) return boatBodyMesh(d);
  auto mesh = std::make_shared<platform::Mesh>(d.name + "Body");
  Parts p{*mesh};
  const LampLayout l = lampLayout(d);
  switch (d.kind) {
  case engine::VehicleKind::Truck: truck(p, d, l); break;
  case engine::VehicleKind::FireTruck: fireTruck(p, d, l); break;
  default: bus(p, d, l); break;
  }
  return mesh;
}

platform::MeshRef wheelMesh(float radius, float width) {
  auto mesh = std::make_shared<platform::Mesh>("Wheel");
  Parts p{*mesh};
  const float d = radius * 2;
  p.cylinder({0, 0, 0}, {d, width, d}, Rubber, {0, 0, 90});
  p.cylinder({0, 0, 0}, {d * 0.62f, width + 0.02f, d * 0.62f}, Chrome, {0, 0, 90});
  p.cylinder({0, 0, 0}, {d * 0.22f, width + 0.06f, d * 0.22f}, Trim, {0, 0, 90});
  // Spokes across the rim on both faces, so the roll shows.
  for (float a : {0.0f, 60.0f, 120.0f}) p.box({0, 0, 0}, {width + 0.04f, d * 0.07f, d * 0.58f}, Trim, {a, 0, 0});
  return mesh;
}

platform::MeshRef doorMesh(float height, float width) {
  auto mesh = std::make_shared<platform::Mesh>("BusDoor");
  // Two leaves with tall glass, a rubber seal between them.
  mesh->add(PrimitiveShape::Box, {0, 0, 0}, {0.06f, height, width}, 0);
  for (float z : {-width / 4, width / 4})
    mesh->add(PrimitiveShape::Box, {0.02f, height * 0.08f, z}, {0.05f, height * 0.72f, width * 0.4f}, 1);
  mesh->add(PrimitiveShape::Box, {0.035f, 0, 0}, {0.03f, height, 0.04f}, 0);
  return mesh;
}

engine::GameObject& addPlate(engine::Transform& parent, const std::string& text, Vec3 at, bool rear,
                             const platform::MaterialRef& plateMaterial) {
  engine::GameObject& plate = engine::GameObject::create(rear ? "RearPlate" : "FrontPlate", &parent);
  plate.transform().setLocalPosition(at);
  plate.transform().setLocalEulerAngles({0, rear ? 0.0f : 180.0f, 0});
  auto mesh = std::make_shared<platform::Mesh>("Plate");
  mesh->add(PrimitiveShape::Box, {0, 0, 0}, {0.56f, 0.14f, 0.02f}, 0);
  auto& r = plate.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({plateMaterial});
  r.castShadows = false;
  engine::GameObject& label = engine::GameObject::create("PlateText", &plate.transform());
  label.transform().setLocalPosition({0, 0, -0.015f});
  auto& t = label.addComponent<platform::WorldText>();
  t.text = text;
  t.characterSize = 0.11f;
  t.color = {0.08f, 0.08f, 0.1f, 1};
  return plate;
}

const char* plateText(engine::VehicleKind kind) {
  switch (kind) {
  case engine::VehicleKind::SchoolBus: return "SCHOOL 7";
  case engine::VehicleKind::Truck: return "TRK 118";
  case engine::VehicleKind::FireTruck: return "FIRE 112";
  case engine::VehicleKind::Boat: return "";
  default: return "BUS 42";
  }
}

void addPlates(engine::Transform& root, const engine::VehicleDefinition& def, const platform::MaterialRef& plate) {
  const float y = def.groundClearance + 0.18f, z = def.length / 2 + 0.19f;
  addPlate(root, plateText(def.kind), {0, y, z}, false, plate);
  addPlate(root, plateText(def.kind), {0, y, -z}, true, plate);
}

engine::GameObject& placeModel(const engine::VehicleDefinition& def, platform::Color paint, Vec3 position, float yaw) {
  const auto mats = materials(paint);
  engine::GameObject& root = engine::GameObject::create(def.name);
  root.transform().setPosition(position);
  root.transform().setEulerAngles({0, yaw, 0});
  auto& r = root.addComponent<platform::MeshRenderer>();
  r.setMesh(bodyMesh(def));
  r.setMaterials(mats);
  const auto wheel = wheelMesh(def.wheelRadius, 0.38f);
  for (float x : {-def.track / 2, def.track / 2})
    for (float z : {-def.wheelbase / 2, def.wheelbase / 2}) {
      // Named as the drivable vehicles' wheels, so the garage finds them on either.
      const std::string name = std::string("Wheel") + (z > 0 ? "F" : "R") + (x < 0 ? "L" : "R");
      engine::GameObject& w = engine::GameObject::create(name, &root.transform());
      w.transform().setLocalPosition({x, def.wheelRadius, z});
      auto& wr = w.addComponent<platform::MeshRenderer>();
      wr.setMesh(wheel);
      wr.setMaterials(mats);
    }
  addPlates(root.transform(), def, mats[Plate]);
  return root;
}

} // namespace scenes::vehicle_models
