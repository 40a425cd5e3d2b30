#pragma once
// The garage's items, read from content/garage/customizations.json: the colours of paint,
// glass, rims and calipers, the rim designs, the spoiler shapes and the plate designs. The
// meshes and materials are made from these by the scene's model builders.

#include <string>
#include <vector>

#include "platform/rendering.h"

namespace garage {

enum class RimStyle { Spokes, Disc, SplitSpokes, DeepDish };

struct RimDesign {
  RimStyle style = RimStyle::Spokes;
  int spokes = 5;    // spokes, or holes of a disc (0: a plain disc)
  float twist = 0;   // degrees the spokes lean round the hub (mirrored on the right wheels)
  float hub = 0.2f;  // hub cap diameter as a part of the rim's
  float dish = 0.0f; // how far a deep dish's centre sits inside the lip, as a part of the tyre width
};

enum class SpoilerKind { Lip, Wing, Roof };

struct SpoilerShape {
  SpoilerKind kind = SpoilerKind::Lip;
  float width = 1.0f;  // part of the vehicle's width
  float height = 0.1f; // metres: a lip's rise, a wing's posts, a roof spoiler's thickness
  float chord = 0.3f;  // metres from front to back edge
  float angle = 0;     // degrees the blade is tilted up at its back edge
  bool endPlates = false;
};

struct PlateDesign {
  platform::Color background;
  platform::Color text;
  float stripes = 0; // light stripes across the plate
};

struct GarageCatalog {
  std::string file;
  // Paint items 1 and up; item 0 of each vehicle is its own factory paint.
  std::vector<platform::Color> bodyColours;
  std::vector<platform::Color> glassColours;   // from item 0
  std::vector<platform::Color> rimsColours;    // from item 0
  std::vector<platform::Color> caliperColours; // from item 0
  std::vector<RimDesign> rims;                 // from item 0
  std::vector<SpoilerShape> spoilers;          // spoiler items 1 and up (item 0 is none)
  std::vector<PlateDesign> plates;             // from item 0
};

// Reads and checks the file: every list must hold exactly the items the garage sells (the
// lock counts of PrefKeys::kGarageLocks), or content::ContentError names the file and list.
GarageCatalog loadGarageCatalog(const std::string& path);
// content/garage/customizations.json, read once per run.
const GarageCatalog& garageCatalog();

} // namespace garage
