// Icon shapes drawn as signed distances, anti-aliased, into one atlas.

#include "platform/presentation/sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace platform::detail {

namespace {
using Shape = std::function<float(float, float)>; // signed distance in cell pixels, x right, y up from the centre

// Signed distance to a rounded box centred on the origin: hx and hy are half sizes and r is the
// corner radius, so r must not exceed either half size. The hypot term measures outside the corner
// arcs and the min term handles the inside. For Panel (31, 31, 14) at x = 31, y = 0: qx = 14, qy =
// -17, giving 14 + 0 - 14 = 0, exactly on the edge.
float box(float x, float y, float hx, float hy, float r) {
  const float qx = std::fabs(x) - hx + r, qy = std::fabs(y) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float circle(float x, float y, float r) { return std::hypot(x, y) - r; }
// Distance to a line with round ends of radius r. h is the position of the nearest point along the
// line, clamped to 0..1 so that points past an end measure to that end. The two ends must differ,
// since the squared length is a divisor.
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - r;
}
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // Distance sign from edge half-planes (good enough for icons).
  auto edge = [](float px, float py, float x0, float y0, float x1, float y1) {
    // Distance to the endless line through the edge, positive on the right of its direction.
    // Corners that coincide would divide by zero.
    const float ex = x1 - x0, ey = y1 - y0, len = std::hypot(ex, ey);
    return ((px - x0) * ey - (py - y0) * ex) / len;
  };
  // Either winding: make the inside negative.
  const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  const float s = area > 0 ? 1.0f : -1.0f;
  // The largest of the three is negative only when the point is inside all the edges. Beyond a
  // corner it is less than the true distance, which keeps the corners sharp instead of round.
  return std::max({s * edge(x, y, ax, ay, bx, by), s * edge(x, y, bx, by, cx, cy), s * edge(x, y, cx, cy, ax, ay)});
}
// The smaller distance wins, so a point inside either shape is inside the result.
float unite(float a, float b) { return std::min(a, b); }
// Removes b from a: negating b turns its inside into its outside, and max keeps only what lies
// inside both.
float cut(float a, float b) { return std::max(a, -b); }
// A prohibition sign's rim.
float signRim(float x, float y) { return std::fabs(circle(x, y, 27)) - 4; }
// A speed limit plate's rim (the number is the sign's text); faster limits get a bolder rim.
float speedSign(float x, float y, int weight) {
  // Half the rim's thickness is weight / 2 + 1, so weights 6, 7 and 8 give 4, 4.5 and 5. At 8 the
  // outer edge is at 27 + 5 = 32, the very edge of the 64-pixel cell, so a heavier weight would be
  // clipped.
  return std::fabs(circle(x, y, 27)) - static_cast<float>(weight) * 0.5f - 1;
}

// One icon: the name that find() looks up, the nine-slice border as a fraction of the cell, and
// the function sampled for each pixel.
struct Def {
  const char* name;
  float border;
  Shape shape;
};

// The order matters: entry i goes into atlas cell i, and the first entry is the fallback for
// unknown names, so Panel must stay first. Names must be unique, because the lookup stops at the
// first match. In the shapes, x - c moves a part to +c and x + c moves it to -c. Anything more
// than 32 from the centre falls outside the cell.
const std::vector<Def>& defs() {
  static const std::vector<Def> d = {
      {"Panel", 0.3f, [](float x, float y) { return box(x, y, 31, 31, 14); }},
      {"Square", 0.0f, [](float x, float y) { return box(x, y, 33, 33, 0); }},
      {"Circle", 0.0f, [](float x, float y) { return circle(x, y, 30.5f); }},
      {"Ring", 0.0f, [](float x, float y) { return std::fabs(circle(x, y, 26)) - 4; }},
      {"Wheel", 0.0f,
       [](float x, float y) {
         float rim = std::fabs(circle(x, y, 26)) - 5;
         float hub = circle(x, y, 7);
         float spokes = unite(segment(x, y, 0, 0, 0, -26, 3.5f),
                              unite(segment(x, y, 0, 0, -24, 8, 3.5f), segment(x, y, 0, 0, 24, 8, 3.5f)));
         return unite(rim, unite(hub, spokes));
       }},
      {"Pedal", 0.0f,
       [](float x, float y) {
         float plate = box(x, y, 24, 30, 8);
         // Cuts five slots, 11 apart, centred at y = -22, -11, 0, 11 and 22. Each is 4.4 high,
         // which leaves 6.6 of plate between them.
         for (int i = -2; i <= 2; ++i) plate = cut(plate, box(x, y - static_cast<float>(i) * 11, 16, 2.2f, 1));
         return plate;
       }},
      {"ArrowLeft", 0.0f,
       [](float x, float y) { return unite(triangle(x, y, -26, 0, -4, 20, -4, -20), box(x + 4, y, 18, 7, 1) - 0.0f); }},
      {"ArrowRight", 0.0f,
       [](float x, float y) { return unite(triangle(x, y, 26, 0, 4, -20, 4, 20), box(x - 4, y, 18, 7, 1)); }},
      {"ArrowUp", 0.0f,
       [](float x, float y) { return unite(triangle(x, y, 0, 26, 20, 4, -20, 4), box(x, y + 4, 7, 18, 1)); }},
      {"Check", 0.0f,
       [](float x, float y) { return unite(segment(x, y, -20, 0, -6, -14, 5), segment(x, y, -6, -14, 22, 16, 5)); }},
      {"Cross", 0.0f,
       [](float x, float y) { return unite(segment(x, y, -18, -18, 18, 18, 5), segment(x, y, -18, 18, 18, -18, 5)); }},
      {"Horn", 0.0f,
       [](float x, float y) {
         // A loudspeaker with two sound waves.
         const float body = unite(box(x + 16, y, 6, 8, 1.5f), triangle(x, y, -12, 8, 2, 20, 2, -20));
         // The cone has four corners, so it is made of two triangles that share the diagonal from
         // (-12, 8) to (2, -20).
         const float shape = unite(body, triangle(x, y, -12, 8, -12, -8, 2, -20));
         // Two rings around (-2, 0), each 5 thick. The next two max steps intersect them with
         // half-planes, leaving only short arcs.
         float waves = unite(std::fabs(circle(x + 2, y, 12)) - 2.5f, std::fabs(circle(x + 2, y, 21)) - 2.5f);
         waves = std::max(waves, 5 - x);                         // only right of the cone
         waves = std::max(waves, std::fabs(y) - 0.9f * (x + 2)); // within its opening
         return unite(shape, waves);
       }},
      {"Handbrake", 0.0f,
       [](float x, float y) {
         return unite(std::fabs(circle(x, y, 22)) - 4, unite(box(x, y + 4, 4, 12, 2), circle(x, y - 13, 4)));
       }},
      {"Pause", 0.0f, [](float x, float y) { return unite(box(x - 10, y, 6, 20, 2), box(x + 10, y, 6, 20, 2)); }},
      {"Star", 0.0f,
       [](float x, float y) {
         // With x passed first, the angle is measured from straight up, so one point of the star
         // faces upwards.
         const float a = std::atan2(x, y), r = std::hypot(x, y);
         const float k = std::cos(5 * a);
         // The edge radius swings between 7 and 29, peaking every 72 degrees. This is a radial
         // difference and not a true distance, so the soft edge is uneven on the steep flanks.
         return r - (18 + 11 * k);
       }},
      {"Coin", 0.0f, [](float x, float y) { return cut(circle(x, y, 28), std::fabs(circle(x, y, 21)) - 2); }},
      {"Heart", 0.0f,
       [](float x, float y) {
         return unite(unite(circle(x + 11, y - 8, 13), circle(x - 11, y - 8, 13)),
                      triangle(x, y, -23, 2, 23, 2, 0, -26));
       }},
      {"Fuel", 0.0f,
       [](float x, float y) {
         return cut(unite(box(x - 4, y, 16, 24, 4), box(x + 16, y + 4, 3, 16, 2)), box(x - 4, y + 10, 10, 8, 2));
       }},
      {"Gauge", 0.0f,
       [](float x, float y) {
         return unite(cut(std::fabs(circle(x, y, 26)) - 4, box(x, y + 24, 14, 10, 0) * -1.0f), circle(x, y, 5));
       }},
      {"Pin", 0.0f,
       [](float x, float y) {
         return cut(unite(circle(x, y + 8, 18), triangle(x, y, -15, 0, 15, 0, 0, -28)), circle(x, y + 8, 7));
       }},
      {"Glow", 0.0f, [](float x, float y) { return circle(x, y, 31); }},
      // Faces: eyes and a smile, a straight mouth or a frown cut out of a disc (y points up).
      {"SmileySatisfied", 0.0f,
       [](float x, float y) {
         const float eyes = unite(circle(x - 10, y - 9, 4), circle(x + 10, y - 9, 4));
         // A ring around (0, -2) kept only where y is below -2: the lower half, which reads as a
         // smile.
         const float mouth = std::max(std::fabs(circle(x, y + 2, 13)) - 3, y + 2);
         return cut(circle(x, y, 29), unite(eyes, mouth));
       }},
      {"SmileyAverage", 0.0f,
       [](float x, float y) {
         const float eyes = unite(circle(x - 10, y - 9, 4), circle(x + 10, y - 9, 4));
         return cut(circle(x, y, 29), unite(eyes, segment(x, y, -11, -10, 11, -10, 3)));
       }},
      {"SmileyAngry", 0.0f,
       [](float x, float y) {
         const float eyes = unite(circle(x - 10, y - 9, 4), circle(x + 10, y - 9, 4));
         // The opposite of the smile: the ring sits at y = -20 and only the half above its centre
         // is kept, so the mouth curves down.
         const float mouth = std::max(std::fabs(circle(x, y + 20, 11)) - 3, -(y + 20));
         return cut(circle(x, y, 29), unite(eyes, mouth));
       }},
      // Road-sign icons of the rules panel: a sign's rim and its symbol in one shape.
      {"SpeedLimit50", 0.0f, [](float x, float y) { return speedSign(x, y, 6); }},
      {"SpeedLimit80", 0.0f, [](float x, float y) { return speedSign(x, y, 7); }},
      {"SpeedLimit100", 0.0f, [](float x, float y) { return speedSign(x, y, 8); }},
      {"GiveWay", 0.0f,
       [](float x, float y) {
         const float outer = triangle(x, y, -29, 24, 29, 24, 0, -27);
         return cut(outer, triangle(x, y, -17, 17, 17, 17, 0, -13));
       }},
      // The white face of a give-way sign, under its red rim.
      {"SignTriangle", 0.0f, [](float x, float y) { return triangle(x, y, -29, 24, 29, 24, 0, -27); }},
      {"NoEntry", 0.0f, [](float x, float y) { return cut(circle(x, y, 30), box(x, y, 20, 5, 1)); }},
      {"DoubleLineCrossing", 0.0f,
       [](float x, float y) {
         const float lines = unite(box(x - 7, y, 3, 28, 1), box(x + 7, y, 3, 28, 1));
         return unite(lines, segment(x, y, -22, -18, 22, 18, 3));
       }},
      {"Railway", 0.0f,
       [](float x, float y) {
         return unite(segment(x, y, -24, -18, 24, 18, 4.5f), segment(x, y, -24, 18, 24, -18, 4.5f));
       }},
      {"DrawBridge", 0.0f,
       [](float x, float y) {
         const float deck = unite(box(x + 17, y + 10, 11, 3, 1), segment(x, y, -28, -13, -6, 14, 3));
         return unite(deck, std::max(std::fabs(circle(x, y + 28, 17)) - 2.5f, y + 16));
       }},
      {"Night", 0.0f, [](float x, float y) { return cut(circle(x, y, 24), circle(x + 11, y - 8, 20)); }},
      {"NoOvertake", 0.0f,
       [](float x, float y) {
         const float cars = unite(box(x - 10, y, 6, 11, 2), box(x + 10, y + 3, 6, 11, 2));
         return unite(signRim(x, y), cars);
       }},
      {"NoStopping", 0.0f,
       [](float x, float y) {
         return unite(signRim(x, y),
                      unite(segment(x, y, -18, -18, 18, 18, 3.5f), segment(x, y, -18, 18, 18, -18, 3.5f)));
       }},
      {"NoCollision", 0.0f,
       [](float x, float y) {
         const float cars = unite(box(x - 13, y - 4, 10, 6, 2), box(x + 13, y + 4, 10, 6, 2));
         return unite(cars, unite(segment(x, y, 0, 10, 0, 24, 2.5f), segment(x, y, 0, -10, 0, -24, 2.5f)));
       }},
      {"NoFalling", 0.0f,
       [](float x, float y) {
         const float arrow = unite(triangle(x, y, 0, -20, 12, -4, -12, -4), box(x, y + 6, 4, 12, 1));
         return unite(signRim(x, y), arrow);
       }},
      {"EngineStart", 0.0f,
       [](float x, float y) {
         // The cut is 18 wide and the bar added next is 7 wide, so 5.5 stays clear on either side
         // of it.
         const float ring = cut(std::fabs(circle(x, y, 20)) - 4, box(x, y - 20, 9, 10, 0)); // open at the top
         return unite(ring, box(x, y - 14, 3.5f, 12, 1.5f));
       }},
      {"SeatBelt", 0.0f,
       [](float x, float y) {
         const float person = unite(circle(x, y - 16, 8), box(x, y + 12, 14, 14, 5));
         return unite(cut(person, segment(x, y, -16, -2, 16, 26, 4)), segment(x, y, -14, 2, 14, 24, 2));
       }},
      {"TrafficSignal", 0.0f,
       [](float x, float y) {
         float head = box(x, y, 12, 28, 4);
         // Punches three lamp holes of radius 6 at y = -17, 0 and 17.
         for (int i = -1; i <= 1; ++i) head = cut(head, circle(x, y - static_cast<float>(i) * 17, 6));
         return head;
       }},
      // A plate with a fork across it.
      {"Hunger", 0.0f,
       [](float x, float y) { return unite(std::fabs(circle(x, y, 22)) - 4, segment(x, y, 0, -27, 0, 27, 3.5f)); }},
  };
  return d;
}
} // namespace

// Built on the first call by sampling every shape, then kept until the program ends, so references
// to the atlas and its entries stay valid. Later calls only return it.
const SpriteAtlas& spriteAtlas() {
  static const SpriteAtlas atlas = [] {
    SpriteAtlas a;
    const auto& d = defs();
    // Rounds up to whole rows: 42 shapes in 16 columns give (42 + 15) / 16 = 3.
    const int cols = 16, rows = static_cast<int>((d.size() + cols - 1) / cols);
    // Each 64-pixel cell has 2 pixels of padding on every side, so cells repeat every 68 pixels
    // and three rows make an atlas of 1088 x 204.
    const int cell = SpriteAtlas::kCell, pad = 2, stride = cell + 2 * pad;
    a.width = cols * stride;
    a.height = rows * stride;
    a.rgba.assign(static_cast<std::size_t>(a.width * a.height * 4), 0);
    for (std::size_t i = 0; i < d.size(); ++i) {
      const int cx = static_cast<int>(i) % cols, cy = static_cast<int>(i) / cols;
      // The corner of the cell proper, inside its padding. Shape 17 is in column 1, row 1, so it
      // starts at 70, 70.
      const int ox = cx * stride + pad, oy = cy * stride + pad;
      const bool glow = std::string_view(d[i].name) == "Glow";
      // The shape is sampled in the padding as well, so texture filtering at a cell's edge blends
      // with the same icon and not with its neighbour.
      for (int py = -pad; py < cell + pad; ++py)
        for (int px = -pad; px < cell + pad; ++px) {
          // Samples at pixel centres: pixel 0 is at -31.5 and pixel 63 at 31.5.
          const float x = static_cast<float>(px) + 0.5f - cell * 0.5f;
          // Flipped, because rows run down from the top while shapes have y pointing up.
          const float y = cell * 0.5f - (static_cast<float>(py) + 0.5f);
          float alpha;
          if (glow) {
            // Glow ignores its shape function and fades from the centre to nothing at radius 31.
            // Squaring makes the fade steeper near the middle: halfway out, alpha is 0.25.
            const float r = std::hypot(x, y) / 31.0f;
            alpha = std::clamp(1 - r, 0.0f, 1.0f);
            alpha = alpha * alpha;
          } else {
            // Turns distance into coverage over a ramp one pixel wide: 0.5 inside or deeper is
            // opaque, on the edge is half, 0.5 outside or farther is clear.
            alpha = std::clamp(0.5f - d[i].shape(x, y), 0.0f, 1.0f);
          }
          const std::size_t o = (static_cast<std::size_t>(oy + py) * static_cast<std::size_t>(a.width) +
                                 static_cast<std::size_t>(ox + px)) *
                                4;
          // Clear pixels are white too, so filtering across an edge does not pull in a dark
          // fringe.
          a.rgba[o] = a.rgba[o + 1] = a.rgba[o + 2] = 255;
          a.rgba[o + 3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
      SpriteEntry e;
      // The coordinates span only the 64-pixel cell, without the padding. v0 is the top edge, as
      // the rows are stored from the top.
      e.u0 = static_cast<float>(ox) / static_cast<float>(a.width);
      e.u1 = static_cast<float>(ox + cell) / static_cast<float>(a.width);
      e.v0 = static_cast<float>(oy) / static_cast<float>(a.height);
      e.v1 = static_cast<float>(oy + cell) / static_cast<float>(a.height);
      e.border = d[i].border;
      // Panel's 0.3 becomes 19.2 atlas pixels; shapes with border 0 stay 0.
      e.borderPixels = d[i].border * cell;
      a.entries.emplace_back(d[i].name, e);
    }
    return a;
  }();
  return atlas;
}

// A linear search for an exact, case-sensitive match.
const SpriteEntry& SpriteAtlas::find(std::string_view name) const {
  for (const auto& [n, e] : entries)
    if (n == name) return e;
  // Relies on entries being non-empty and in the order of defs().
  return entries.front().second;
}

} // namespace platform::detail
