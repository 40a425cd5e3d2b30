#include "scenes/prefabs/traffic_car_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "scenes/prefabs/presets.h"
#include "scenes/prefabs/vehicle_models.h"

namespace scenes {

using engine::Vec3;
using platform::PrimitiveShape;
namespace vm = vehicle_models;

namespace {

// The vehicle models' slots, then the second colour of a paint (taxi checks, stripes).
constexpr int Accent = vm::SlotCount;

// What sets one shape apart; lengths in metres along the car, heights from the road.
enum Feature : unsigned {
  RoofRails = 1u << 0,
  TaxiSign = 1u << 1,
  Spoiler = 1u << 2,
  TwoDoors = 1u << 3,
  Bed = 1u << 4,      // an open load bed behind the cab instead of a boot
  Stripe = 1u << 5,   // a band of the paint's second colour along the flanks
  Cladding = 1u << 6, // dark plastic along the sills and over the arches
};

struct CarShape {
  const char* name;
  float length, width, height;
  float wheelbase, frontOverhang, wheelRadius, tyreWidth, clearance;
  float noseY;      // the top of the front, where the bonnet starts rising
  float beltY;      // the window sills
  float bonnet;     // from the front to the windscreen's foot
  float screenRun;  // the windscreen's length along the car
  float tail;       // from the rear to the rear window's foot: the boot or the load bed; 0 = a hatch
  float rearRun;    // the rear window's length along the car
  float cabWindows; // glass this far behind the windscreen, solid panels after (a van); 0 = glass throughout
  unsigned features;
  std::vector<int> paints; // into kPaints
};

struct PaintScheme {
  const char* name;
  platform::Color body, accent;
};

const PaintScheme kPaints[] = {
    {"Red", {0.72f, 0.08f, 0.08f, 1}, {0.95f, 0.95f, 0.93f, 1}},
    {"Blue", {0.1f, 0.26f, 0.62f, 1}, {0.95f, 0.95f, 0.93f, 1}},
    {"Silver", {0.68f, 0.7f, 0.73f, 1}, {0.15f, 0.16f, 0.18f, 1}},
    {"White", {0.93f, 0.93f, 0.91f, 1}, {0.1f, 0.3f, 0.7f, 1}},
    {"Black", {0.07f, 0.07f, 0.08f, 1}, {0.85f, 0.1f, 0.1f, 1}},
    {"Green", {0.1f, 0.36f, 0.2f, 1}, {0.92f, 0.88f, 0.72f, 1}},
    {"Orange", {0.92f, 0.45f, 0.08f, 1}, {0.08f, 0.08f, 0.09f, 1}},
    {"Yellow", {0.98f, 0.78f, 0.08f, 1}, {0.06f, 0.06f, 0.07f, 1}},
    {"Sky", {0.42f, 0.62f, 0.84f, 1}, {0.95f, 0.95f, 0.93f, 1}},
    {"Beige", {0.78f, 0.7f, 0.52f, 1}, {0.4f, 0.26f, 0.14f, 1}},
    {"Maroon", {0.42f, 0.06f, 0.1f, 1}, {0.85f, 0.7f, 0.3f, 1}},
};
constexpr int kPaintCount = static_cast<int>(sizeof(kPaints) / sizeof(kPaints[0]));
enum PaintIndex { Red, Blue, Silver, White, Black, Green, Orange, Yellow, Sky, Beige, Maroon };

// clang-format off
const CarShape kShapes[] = {
  //  name        len   wid   hgt   wb    fOver  r     tyre  clear nose  belt  bonnet scr  tail  rear  cab
  {"Saloon",    4.60f, 1.80f, 1.45f, 2.70f, 0.90f, 0.32f, 0.24f, 0.16f, 0.74f, 0.92f, 1.20f, 0.70f, 0.95f, 0.55f, 0, 0,
   {Silver, Blue, Maroon, Black}},
  {"Hatchback", 3.95f, 1.74f, 1.48f, 2.50f, 0.78f, 0.31f, 0.22f, 0.16f, 0.74f, 0.93f, 0.85f, 0.75f, 0.00f, 0.32f, 0, 0,
   {Red, Sky, White, Green}},
  {"Estate",    4.75f, 1.80f, 1.50f, 2.80f, 0.92f, 0.32f, 0.24f, 0.17f, 0.74f, 0.93f, 1.15f, 0.72f, 0.00f, 0.22f, 0,
   RoofRails, {Green, Silver, Blue, Beige}},
  {"SUV",       4.60f, 1.90f, 1.75f, 2.75f, 0.88f, 0.38f, 0.28f, 0.28f, 0.95f, 1.12f, 1.05f, 0.65f, 0.00f, 0.14f, 0,
   RoofRails | Cladding, {Black, White, Red, Silver}},
  {"Pickup",    5.30f, 1.90f, 1.82f, 3.25f, 0.95f, 0.38f, 0.28f, 0.30f, 1.00f, 1.16f, 1.35f, 0.60f, 1.75f, 0.05f, 0,
   Bed | Cladding, {Orange, Blue, White, Red}},
  {"Van",       5.60f, 2.00f, 2.35f, 3.45f, 0.85f, 0.36f, 0.26f, 0.22f, 1.00f, 1.18f, 0.75f, 0.65f, 0.00f, 0.05f, 0.85f,
   Stripe, {White, Silver, Red, Blue}},
  {"Taxi",      4.70f, 1.82f, 1.48f, 2.80f, 0.92f, 0.32f, 0.24f, 0.16f, 0.74f, 0.93f, 1.20f, 0.72f, 0.95f, 0.55f, 0,
   TaxiSign, {Yellow}},
  {"Sports",    4.40f, 1.88f, 1.22f, 2.62f, 0.92f, 0.34f, 0.30f, 0.12f, 0.64f, 0.80f, 1.55f, 0.85f, 0.45f, 0.95f, 0,
   Spoiler | TwoDoors | Stripe, {Red, Orange, Blue, Black}},
  {"CityCar",   3.45f, 1.66f, 1.55f, 2.30f, 0.62f, 0.29f, 0.20f, 0.15f, 0.72f, 0.92f, 0.60f, 0.78f, 0.00f, 0.22f, 0,
   TwoDoors, {Sky, Orange, Green, White}},
  {"People",    4.70f, 1.84f, 1.72f, 2.90f, 0.92f, 0.33f, 0.24f, 0.18f, 0.82f, 1.00f, 0.85f, 1.05f, 0.00f, 0.20f, 0,
   RoofRails, {Silver, Maroon, Blue, Beige}},
};
// clang-format on
constexpr int kShapeCount = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));

struct Variant {
  int shape, paint;
};

// Shape after shape for each round of paints, so neighbouring variants differ in shape.
const std::vector<Variant>& variants() {
  static const std::vector<Variant> list = [] {
    std::vector<Variant> out;
    for (std::size_t round = 0;; ++round) {
      const std::size_t before = out.size();
      for (int s = 0; s < kShapeCount; ++s)
        if (round < kShapes[s].paints.size()) out.push_back({s, kShapes[s].paints[round]});
      if (out.size() == before) return out;
    }
  }();
  return list;
}

const Variant& variantAt(int variant) {
  const auto& list = variants();
  const int n = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(((variant % n) + n) % n)];
}

// The box-and-primitive shorthand of the builders below.
struct Parts {
  platform::Mesh& m;
  void add(PrimitiveShape shape, Vec3 at, Vec3 size, int slot, Vec3 euler) {
    m.add(shape, at, size, slot, euler == Vec3(0, 0, 0) ? engine::Quat(1, 0, 0, 0) : engine::quatFromEuler(euler));
  }
  void box(Vec3 at, Vec3 size, int slot, Vec3 euler = {0, 0, 0}) { add(PrimitiveShape::Box, at, size, slot, euler); }
  void wedge(Vec3 at, Vec3 size, int slot, Vec3 euler = {0, 0, 0}) {
    add(PrimitiveShape::Wedge, at, size, slot, euler);
  }
  // A box from z0 to z1 and y0 to y1 (skipped when empty).
  void span(float z0, float z1, float y0, float y1, float width, int slot) {
    if (z1 - z0 > 0.01f && y1 - y0 > 0.01f) box({0, (y0 + y1) / 2, (z0 + z1) / 2}, {width, y1 - y0, z1 - z0}, slot);
  }
};

// The sizes worked out from a shape.
struct Frame {
  const CarShape& s;
  float hw, front, rear, axleF, axleR;
  float screenFoot, roofFront, rearFoot, roofRear, glassRear;
  float glassWidth, glassTop;
  explicit Frame(const CarShape& shape)
      : s(shape), hw(shape.width / 2), front(shape.length / 2), rear(-shape.length / 2),
        axleF(front - shape.frontOverhang), axleR(front - shape.frontOverhang - shape.wheelbase),
        screenFoot(front - shape.bonnet), roofFront(screenFoot - shape.screenRun), rearFoot(rear + shape.tail),
        roofRear(rearFoot + shape.rearRun),
        glassRear(shape.cabWindows > 0 ? roofFront - shape.cabWindows : rearFoot + shape.rearRun),
        glassWidth(shape.width - 0.14f), glassTop(shape.height - 0.06f) {}
  bool has(Feature f) const { return (s.features & f) != 0; }
  float archHalf() const { return s.wheelRadius + 0.12f; }
  float archTop() const { return 2 * s.wheelRadius + 0.1f; }
};

// Where the lamps sit, in the car's space; left side first (x < 0).
struct Lamps {
  Vec3 head[2], tail[2], indicatorFront[2], indicatorRear[2];
  Vec3 headSize, tailSize, indicatorFrontSize, indicatorRearSize;
};

Lamps lamps(const Frame& f) {
  Lamps l{};
  const float headY = f.s.noseY - 0.1f, tailY = f.s.beltY - 0.15f;
  const bool tall = f.s.height > 2.0f;
  l.headSize = {0.4f, 0.15f, 0.04f};
  l.tailSize = tall ? Vec3(0.2f, 0.45f, 0.04f) : Vec3(0.34f, 0.18f, 0.04f);
  l.indicatorFrontSize = {0.12f, 0.1f, 0.04f};
  l.indicatorRearSize = tall ? Vec3(0.1f, 0.2f, 0.04f) : Vec3(0.1f, 0.12f, 0.04f);
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    l.head[i] = {side * (f.hw - 0.38f), headY, f.front + 0.01f};
    l.indicatorFront[i] = {side * (f.hw - 0.1f), headY, f.front + 0.01f};
    l.tail[i] = {side * (f.hw - (tall ? 0.12f : 0.3f)), tailY - (tall ? 0.3f : 0.0f), f.rear - 0.01f};
    l.indicatorRear[i] = tall ? Vec3(side * (f.hw - 0.12f), tailY + 0.05f, f.rear - 0.01f)
                              : Vec3(side * (f.hw - 0.07f), tailY, f.rear - 0.01f);
  }
  return l;
}

// The lower body from the floor up to `top`, the wheel arches cut out over each axle with the
// dark wells behind them.
void lowerBody(Parts& p, const Frame& f, float top) {
  const float a = f.archHalf(), archTop = std::min(f.archTop(), top), base = f.s.clearance;
  float at = f.rear;
  for (float axle : {f.axleR, f.axleF}) {
    p.span(at, axle - a, base, top, f.s.width, vm::Paint);
    p.span(axle - a, axle + a, archTop, top, f.s.width, vm::Paint);
    p.box({0, (base + archTop) / 2 + 0.02f, axle}, {f.s.width - 0.4f, archTop - base, 2 * a}, vm::Interior);
    if (f.has(Cladding)) p.box({0, archTop - 0.03f, axle}, {f.s.width + 0.03f, 0.08f, 2 * a + 0.1f}, vm::Trim);
    at = axle + a;
  }
  p.span(at, f.front, base, top, f.s.width, vm::Paint);
  // Sills between the arches, bumpers at both ends.
  const float sill = f.has(Cladding) ? 0.2f : 0.1f;
  p.box({0, base + sill / 2, (f.axleR + f.axleF) / 2}, {f.s.width + 0.02f, sill, f.s.wheelbase - 2 * a}, vm::Trim);
  const float bumperY = base + 0.13f;
  p.box({0, bumperY, f.front + 0.05f}, {f.s.width + 0.04f, 0.22f, 0.14f}, vm::Trim);
  p.box({0, bumperY, f.rear - 0.05f}, {f.s.width + 0.04f, 0.22f, 0.14f}, vm::Trim);
}

// A strip along a sloping pane's edge on each side, rising from `lowZ` to `highZ`.
void slopedPillars(Parts& p, const Frame& f, float lowZ, float highZ) {
  const float run = highZ - lowZ, rise = f.glassTop - f.s.beltY;
  const float along = std::sqrt(run * run + rise * rise);
  // A box along +Z pitched about X: a positive angle lowers its +Z end.
  const float pitch = std::atan2(rise, std::abs(run)) * 180.0f / engine::kPi * (run < 0 ? 1.0f : -1.0f);
  for (float side : {-1.0f, 1.0f})
    p.box({side * (f.glassWidth / 2 - 0.02f), (f.s.beltY + f.glassTop) / 2, (lowZ + highZ) / 2}, {0.07f, 0.06f, along},
          vm::Paint, {pitch, 0, 0});
}

// The windscreen, side windows and rear window over the waist, with the dark cabin behind them,
// the pillars and the roof.
void greenhouse(Parts& p, const Frame& f) {
  const float belt = f.s.beltY, top = f.glassTop, gw = f.glassWidth, gh = top - belt, y = (belt + top) / 2;
  const Vec3 inset{0.08f, 0.05f, 0.04f};
  // Windscreen, high towards the rear.
  p.wedge({0, y, f.screenFoot - f.s.screenRun / 2}, {gw, gh, f.s.screenRun}, vm::Glass, {0, 180, 0});
  p.wedge({0, y - 0.02f, f.screenFoot - f.s.screenRun / 2 - 0.03f}, Vec3(gw, gh, f.s.screenRun) - inset, vm::Interior,
          {0, 180, 0});
  slopedPillars(p, f, f.screenFoot, f.roofFront);
  // The side windows, or a van's cab windows and then its solid load area.
  p.box({0, y, (f.glassRear + f.roofFront) / 2}, {gw, gh, f.roofFront - f.glassRear}, vm::Glass);
  p.box({0, y, (f.glassRear + f.roofFront) / 2}, Vec3(gw, gh, f.roofFront - f.glassRear) - inset, vm::Interior);
  if (f.glassRear > f.roofRear + 0.01f) {
    p.span(f.roofRear, f.glassRear, belt - 0.01f, top, gw + 0.03f, vm::Paint);
    p.box({0, y, f.glassRear}, {gw + 0.03f, gh, 0.08f}, vm::Paint);
  }
  // The rear window, high towards the front.
  if (f.s.rearRun > 0.02f) {
    p.wedge({0, y, f.rearFoot + f.s.rearRun / 2}, {gw, gh, f.s.rearRun}, vm::Glass);
    p.wedge({0, y - 0.02f, f.rearFoot + f.s.rearRun / 2 + 0.03f}, Vec3(gw, gh, f.s.rearRun) - inset, vm::Interior);
    if (f.s.rearRun > 0.15f) slopedPillars(p, f, f.rearFoot, f.roofRear);
  }
  if (f.s.rearRun <= 0.15f || f.s.tail == 0) {
    // The rear pillars and the band over a hatch or the cab's back window.
    for (float side : {-1.0f, 1.0f})
      p.box({side * (gw / 2 - 0.02f), y, f.roofRear - 0.1f}, {0.06f, gh, 0.2f}, vm::Paint);
  }
  // The centre pillar of four doors, then the rear one behind the rear doors.
  if (!f.has(TwoDoors) && f.s.cabWindows == 0)
    p.box({0, y, (f.roofFront + f.roofRear) / 2 - 0.05f}, {gw + 0.02f, gh, 0.1f}, vm::Paint);
  if (f.s.tail > 0 && f.s.rearRun > 0.15f) p.box({0, y, f.roofRear + 0.04f}, {gw + 0.02f, gh, 0.12f}, vm::Paint);
  // Roof skin.
  const float roofLen = f.roofFront - f.roofRear;
  p.box({0, f.s.height - 0.03f, (f.roofFront + f.roofRear) / 2}, {gw + 0.02f, 0.06f, roofLen + 0.04f}, vm::Paint);
  if (f.has(RoofRails))
    for (float side : {-1.0f, 1.0f}) {
      p.box({side * (gw / 2 - 0.1f), f.s.height + 0.06f, (f.roofFront + f.roofRear) / 2},
            {0.05f, 0.04f, roofLen * 0.9f}, vm::Chrome);
      for (float z : {f.roofRear + 0.1f * roofLen, f.roofFront - 0.1f * roofLen})
        p.box({side * (gw / 2 - 0.1f), f.s.height + 0.02f, z}, {0.06f, 0.06f, 0.08f}, vm::Trim);
    }
}

// Door shut lines and handles along the flanks.
void doors(Parts& p, const Frame& f) {
  const float base = f.s.clearance + 0.12f, belt = f.s.beltY, w = f.s.width + 0.012f;
  std::vector<float> edges{f.screenFoot + 0.05f};
  if (f.s.cabWindows > 0) {
    edges.push_back(f.roofFront - f.s.cabWindows);
    edges.push_back((f.roofFront - f.s.cabWindows) - 1.2f); // the sliding door of the load area
  } else if (f.has(TwoDoors)) {
    edges.push_back(f.roofRear + 0.1f);
  } else {
    edges.push_back((f.roofFront + f.roofRear) / 2 - 0.05f);
    edges.push_back(f.roofRear + 0.05f);
  }
  for (float z : edges) p.box({0, (base + belt) / 2, z}, {w, belt - base, 0.02f}, vm::Trim);
  for (std::size_t i = 1; i < edges.size(); ++i)
    p.box({0, belt - 0.1f, edges[i] + 0.15f}, {w + 0.01f, 0.04f, 0.14f}, vm::Chrome);
}

void mirrors(Parts& p, const Frame& f) {
  const float y = f.s.beltY + 0.1f, z = f.screenFoot - 0.12f;
  for (float side : {-1.0f, 1.0f}) {
    p.box({side * (f.hw + 0.04f), y - 0.04f, z}, {0.12f, 0.04f, 0.06f}, vm::Trim);
    p.box({side * (f.hw + 0.12f), y, z}, {0.18f, 0.13f, 0.09f}, vm::Paint);
    p.box({side * (f.hw + 0.12f), y, z - 0.05f}, {0.15f, 0.1f, 0.01f}, vm::Glass);
  }
}

// The unlit lenses, a little larger than the lit lamps and behind them so a rim shows around a
// lit one; the grille between the headlights.
void lenses(Parts& p, const Frame& f, const Lamps& l) {
  const Vec3 rim{0.04f, 0.04f, 0};
  for (int i = 0; i < 2; ++i) {
    p.box(l.head[i] - Vec3(0, 0, 0.02f), l.headSize + rim, vm::Lens);
    p.box(l.indicatorFront[i] - Vec3(0, 0, 0.02f), l.indicatorFrontSize + rim, vm::AmberLens);
    p.box(l.tail[i] + Vec3(0, 0, 0.02f), l.tailSize + rim, vm::RedLens);
    p.box(l.indicatorRear[i] + Vec3(0, 0, 0.02f), l.indicatorRearSize + rim, vm::AmberLens);
  }
  const float grille = 2 * (f.hw - 0.6f);
  p.box({0, l.head[0].y, f.front}, {grille, 0.15f, 0.04f}, vm::Trim);
  p.box({0, l.head[0].y + 0.02f, f.front + 0.015f}, {grille - 0.04f, 0.025f, 0.02f}, vm::Chrome);
}

// A plate on each bumper, a dark line on it for the characters.
void plates(Parts& p, const Frame& f) {
  const float y = f.s.clearance + 0.15f;
  for (float s : {1.0f, -1.0f}) {
    const float z = s > 0 ? f.front + 0.13f : f.rear - 0.13f;
    p.box({0, y, z}, {0.52f, 0.12f, 0.02f}, vm::Plate);
    p.box({0, y, z + s * 0.011f}, {0.38f, 0.045f, 0.005f}, vm::Interior);
  }
}

// The bonnet, the waist from the bonnet to the boot, and the boot or the load bed.
void bodyShell(Parts& p, const Frame& f) {
  const float nose = f.s.noseY, belt = f.s.beltY, w = f.s.width;
  lowerBody(p, f, nose);
  p.wedge({0, (nose + belt) / 2, f.front - f.s.bonnet / 2}, {w, belt - nose, f.s.bonnet}, vm::Paint, {0, 180, 0});
  p.span(f.rearFoot, f.screenFoot, nose, belt, w, vm::Paint);
  if (f.s.tail <= 0) return;
  if (f.has(Bed)) {
    // The load bed: its floor, the sides and tailgate with a rail on top.
    const float wall = belt + 0.04f, bedFront = f.rearFoot;
    p.box({0, nose + 0.005f, (f.rear + bedFront) / 2}, {w - 0.16f, 0.01f, f.s.tail}, vm::Interior);
    for (float side : {-1.0f, 1.0f}) {
      p.box({side * (f.hw - 0.04f), (nose + wall) / 2, (f.rear + bedFront) / 2}, {0.08f, wall - nose, f.s.tail},
            vm::Paint);
      p.box({side * (f.hw - 0.04f), wall + 0.015f, (f.rear + bedFront) / 2}, {0.1f, 0.03f, f.s.tail}, vm::Trim);
    }
    p.box({0, (nose + wall) / 2, f.rear + 0.04f}, {w, wall - nose, 0.08f}, vm::Paint);
    p.box({0, (nose + wall) / 2, bedFront - 0.04f}, {w, wall - nose, 0.08f}, vm::Paint);
    return;
  }
  // A boot lid sloping down a little towards the rear.
  const float lid = 0.08f;
  p.span(f.rear, f.rearFoot, nose, belt - lid, w, vm::Paint);
  p.wedge({0, belt - lid / 2, (f.rear + f.rearFoot) / 2}, {w, lid, f.s.tail}, vm::Paint);
}

// The extras of a shape: the taxi's roof sign and checks, a spoiler, a stripe.
void extras(Parts& p, const Frame& f) {
  if (f.has(TaxiSign)) {
    const float z = (f.roofFront + f.roofRear) / 2;
    p.box({0, f.s.height + 0.02f, z}, {0.5f, 0.04f, 0.2f}, vm::Trim);
    p.box({0, f.s.height + 0.13f, z}, {0.72f, 0.18f, 0.28f}, vm::White);
    for (float y : {f.s.beltY - 0.06f, f.s.beltY - 0.14f}) {
      const float shift = y < f.s.beltY - 0.1f ? 0.09f : 0.0f;
      for (float cz = f.roofRear + shift; cz < f.screenFoot - 0.05f; cz += 0.18f)
        p.box({0, y, cz}, {f.s.width + 0.012f, 0.08f, 0.09f}, Accent);
    }
  }
  if (f.has(Spoiler)) {
    const float y = f.s.beltY + 0.14f, z = f.rear + 0.16f;
    p.box({0, y, z}, {f.s.width - 0.16f, 0.04f, 0.26f}, Accent);
    for (float side : {-1.0f, 1.0f}) p.box({side * (f.hw - 0.35f), y - 0.08f, z}, {0.05f, 0.14f, 0.1f}, vm::Trim);
  }
  if (f.has(Stripe))
    p.box({0, f.s.noseY - 0.08f, (f.front + f.rear) / 2}, {f.s.width + 0.014f, 0.1f, f.s.length - 0.5f}, Accent);
}

platform::MeshRef bodyMesh(const CarShape& s) {
  const Frame f(s);
  auto mesh = std::make_shared<platform::Mesh>(std::string(s.name) + "Body");
  Parts p{*mesh};
  bodyShell(p, f);
  greenhouse(p, f);
  doors(p, f);
  mirrors(p, f);
  lenses(p, f, lamps(f));
  plates(p, f);
  extras(p, f);
  return mesh;
}

// The lit lamps of one switch: boxes at the given places, in material slot 0.
platform::MeshRef lampMesh(const std::string& name, std::initializer_list<std::pair<Vec3, Vec3>> boxes) {
  auto mesh = std::make_shared<platform::Mesh>(name);
  for (const auto& [at, size] : boxes) mesh->add(PrimitiveShape::Box, at, size, 0);
  return mesh;
}

// The meshes of one shape, built on first use and shared by every car of that shape.
struct ShapeMeshes {
  platform::MeshRef body, wheel, leftIndicators, rightIndicators, headlightFlash;
};

const ShapeMeshes& meshesOf(int shape) {
  static std::array<std::optional<ShapeMeshes>, kShapeCount> cache;
  auto& slot = cache[static_cast<std::size_t>(shape)];
  if (!slot) {
    const CarShape& s = kShapes[shape];
    const Lamps l = lamps(Frame(s));
    const std::string n = s.name;
    slot =
        ShapeMeshes{bodyMesh(s), vm::wheelMesh(s.wheelRadius, s.tyreWidth),
                    lampMesh(n + "LeftIndicators",
                             {{l.indicatorFront[0], l.indicatorFrontSize}, {l.indicatorRear[0], l.indicatorRearSize}}),
                    lampMesh(n + "RightIndicators",
                             {{l.indicatorFront[1], l.indicatorFrontSize}, {l.indicatorRear[1], l.indicatorRearSize}}),
                    lampMesh(n + "HeadlightFlash", {{l.head[0], l.headSize}, {l.head[1], l.headSize}})};
  }
  return *slot;
}

// A paint's own material, registered under its name so it is made again after a scene reset
// forgets the run-time materials.
platform::MaterialRef paintMaterial(const std::string& name, platform::Color color) {
  static std::map<std::string, platform::MaterialRef, std::less<>> made;
  auto it = made.find(name);
  if (it != made.end() && platform::Materials::find(name) == it->second) return it->second;
  auto m = platform::Materials::create(name, color);
  *m = *prefabs::material("VehiclePaint")->clone(name);
  m->color = color;
  made[name] = m;
  return m;
}

// Every slot of a car in one paint; the same materials for every car in that paint.
std::vector<platform::MaterialRef> materialsOf(int paint) {
  const PaintScheme& scheme = kPaints[paint];
  std::vector<platform::MaterialRef> mats = prefabs::modelMaterials("Bus");
  mats.front() = paintMaterial(std::string("TrafficPaint") + scheme.name, scheme.body);
  for (const char* name : {"NumberPlate", "VehicleWhite", "LampLens", "LampLensRed", "LampLensAmber", "VehicleInterior",
                           "CargoPanel", "HullBottom"})
    mats.push_back(prefabs::material(name));
  mats.push_back(paintMaterial(std::string("TrafficAccent") + scheme.name, scheme.accent));
  return mats;
}

engine::GameObject& drawn(const std::string& name, engine::Transform& parent, const platform::MeshRef& mesh,
                          std::vector<platform::MaterialRef> mats, bool shadows) {
  engine::GameObject& g = engine::GameObject::create(name, &parent);
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials(std::move(mats));
  r.castShadows = shadows;
  return g;
}

// The taxi's sign reads the same from ahead and behind.
void taxiLettering(engine::Transform& model, const Frame& f) {
  const float z = (f.roofFront + f.roofRear) / 2, y = f.s.height + 0.13f;
  for (bool rear : {false, true}) {
    engine::GameObject& g = engine::GameObject::create(rear ? "TaxiSignRear" : "TaxiSignFront", &model);
    g.transform().setLocalPosition({0, y, rear ? z - 0.145f : z + 0.145f});
    g.transform().setLocalEulerAngles({0, rear ? 0.0f : 180.0f, 0});
    auto& t = g.addComponent<platform::WorldText>();
    t.text = "TAXI";
    t.characterSize = 0.13f;
    t.color = {0.08f, 0.08f, 0.1f, 1};
  }
}

} // namespace

int trafficCarModelCount() { return static_cast<int>(variants().size()); }

std::string trafficCarModelName(int variant) {
  const Variant& v = variantAt(variant);
  return std::string(kShapes[v.shape].name) + " " + kPaints[v.paint].name;
}

TrafficCarParts buildTrafficCarModel(engine::GameObject& car, int variant) {
  const Variant& v = variantAt(variant);
  const CarShape& s = kShapes[v.shape];
  const Frame f(s);
  const ShapeMeshes& meshes = meshesOf(v.shape);
  const auto mats = materialsOf(v.paint);
  TrafficCarParts parts;

  parts.model = &drawn("Model", car.transform(), meshes.body, mats, true);
  engine::Transform& model = parts.model->transform();
  const float track = s.width - s.tyreWidth - 0.06f;
  const char* wheelNames[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
  for (int i = 0; i < 4; ++i) {
    // The wheels tuck under the body's shadow; they cast none of their own.
    engine::GameObject& w = drawn(wheelNames[i], model, meshes.wheel, mats, false);
    w.transform().setLocalPosition({(i % 2 == 0 ? -track : track) / 2, s.wheelRadius, i < 2 ? f.axleF : f.axleR});
    parts.wheels[static_cast<std::size_t>(i)] = &w.transform();
  }
  parts.wheelRadius = s.wheelRadius;
  if (f.has(TaxiSign)) taxiLettering(model, f);

  parts.indicatorLights = &engine::GameObject::create("IndicatorLights", &car.transform());
  const auto amber = prefabs::material("IndicatorLit");
  drawn("Left", parts.indicatorLights->transform(), meshes.leftIndicators, {amber}, false).setActive(false);
  drawn("Right", parts.indicatorLights->transform(), meshes.rightIndicators, {amber}, false).setActive(false);
  parts.dimmers =
      &drawn("Dimmers", car.transform(), meshes.headlightFlash, {prefabs::material("HeadlightFlash")}, false);
  parts.dimmers->setActive(false);

  // The wreck smokes from under the bonnet.
  parts.smoke = &engine::GameObject::create("Smoke", &car.transform());
  parts.smoke->transform().setLocalPosition({0, s.noseY + 0.2f, f.front - s.bonnet / 2});
  parts.smoke->setActive(false);
  prefabs::addParticles(*parts.smoke, "WreckSmoke");

  parts.colliderCenter = {0, (s.clearance + s.height) / 2, 0};
  parts.colliderHalfExtents = {s.width / 2, (s.height - s.clearance) / 2, s.length / 2 + 0.05f};
  return parts;
}

} // namespace scenes
