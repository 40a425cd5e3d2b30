/*
 * Turns the garage's JSON file into typed lists, with a small reader function for each kind of
 * record and a range check on the numbers. loadGarageCatalog opens the document and hands each
 * list to readList, which holds it to the length derived from lockableItems before reading its
 * records. A bad value ends the load through Field::fail, so callers get a complete catalog or
 * none. garageCatalog keeps the shared copy that later calls reuse.
 */
#include "garage/garage_catalog.h"

#include "content/json_reader.h"
#include "garage/customization_categories.h"

namespace garage {

namespace {

platform::Color readColour(const content::Field& f) {
  const std::size_t n = f.size();
  if (n != 3 && n != 4) f.fail("must be [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1, so a colour of three numbers is opaque: [1, 0, 0] becomes (1, 0, 0, 1).
  platform::Color c{0, 0, 0, 1};
  for (std::size_t i = 0; i < n; ++i) c[static_cast<int>(i)] = static_cast<float>(f.at(i).asNumber(0, 1));
  return c;
}

// A list of exactly `count` records.
template <class T, class Read>
std::vector<T> readList(const content::Field& top, const char* key, int count, Read read) {
  const content::Field list = top[key];
  // Too many records are refused as well as too few, because a record's position in the list is
  // what ties it to an item number.
  if (static_cast<int>(list.size()) != count)
    list.fail("must list " + std::to_string(count) + " items (lists " + std::to_string(list.size()) + ")");
  std::vector<T> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(read(list.at(i)));
  return out;
}

RimStyle rimStyle(const content::Field& f) {
  const std::string s = f.asString();
  if (s == "spokes") return RimStyle::Spokes;
  if (s == "disc") return RimStyle::Disc;
  if (s == "splitSpokes") return RimStyle::SplitSpokes;
  if (s == "deepDish") return RimStyle::DeepDish;
  // fail does not return, which is why an unknown style needs no return value here.
  f.fail("must be one of spokes, disc, splitSpokes, deepDish (is \"" + s + "\")");
}

RimDesign readRim(const content::Field& f) {
  RimDesign r;
  r.style = rimStyle(f["style"]);
  r.spokes = f["spokes"].asInt(0, 24);
  // The range above has to admit 0 for a plain disc, so the other styles get their lower limit
  // here: a deepDish rim with 2 spokes passes the range and fails on this line.
  if (r.style != RimStyle::Disc && r.spokes < 3) f["spokes"].fail("must be 3 or more for a rim with spokes");
  // The optional fields fall back to the same values as the defaults in RimDesign; change both
  // together.
  r.twist = static_cast<float>(f.has("twist") ? f["twist"].asNumber(-45, 45) : 0.0);
  r.hub = static_cast<float>(f.has("hub") ? f["hub"].asNumber(0.05, 0.6) : 0.2);
  r.dish = static_cast<float>(f.has("dish") ? f["dish"].asNumber(0, 0.8) : 0.0);
  return r;
}

SpoilerKind spoilerKind(const content::Field& f) {
  const std::string s = f.asString();
  if (s == "lip") return SpoilerKind::Lip;
  if (s == "wing") return SpoilerKind::Wing;
  if (s == "roof") return SpoilerKind::Roof;
  f.fail("must be one of lip, wing, roof (is \"" + s + "\")");
}

SpoilerShape readSpoiler(const content::Field& f) {
  SpoilerShape s;
  s.kind = spoilerKind(f["kind"]);
  s.width = static_cast<float>(f["width"].asNumber(0.3, 1.0));
  s.height = static_cast<float>(f["height"].asNumber(0.02, 1.2));
  s.chord = static_cast<float>(f["chord"].asNumber(0.1, 2.0));
  s.angle = static_cast<float>(f.has("angle") ? f["angle"].asNumber(-10, 40) : 0.0);
  s.endPlates = f.boolOr("endPlates", false);
  return s;
}

PlateDesign readPlate(const content::Field& f) {
  PlateDesign p;
  p.background = readColour(f["background"]);
  p.text = readColour(f["text"]);
  p.stripes = static_cast<float>(f.has("stripes") ? f["stripes"].asNumber(0, 12) : 0.0);
  return p;
}

} // namespace

GarageCatalog loadGarageCatalog(const std::string& path) {
  const nlohmann::json doc = content::readJsonFile(path);
  const content::Field top(doc, path, "");
  GarageCatalog c;
  c.file = path;
  auto items = [](Category k) { return lockableItems(k) + 1; }; // item 0 and the lockable ones
  // Body colours and spoilers have no record for item 0, so their lists use lockableItems
  // unchanged. With 5 lockable items, a list that starts at item 0 must hold 6 records and one
  // that starts at item 1 must hold 5.
  c.bodyColours = readList<platform::Color>(top, "bodyColours", lockableItems(Category::BodyColour), readColour);
  c.rims = readList<RimDesign>(top, "rims", items(Category::Rims), readRim);
  c.glassColours = readList<platform::Color>(top, "glassColours", items(Category::GlassColour), readColour);
  c.rimsColours = readList<platform::Color>(top, "rimsColours", items(Category::RimsColour), readColour);
  c.caliperColours = readList<platform::Color>(top, "caliperColours", items(Category::CaliperColour), readColour);
  c.spoilers = readList<SpoilerShape>(top, "spoilers", lockableItems(Category::Spoiler), readSpoiler);
  c.plates = readList<PlateDesign>(top, "plates", items(Category::Plate), readPlate);
  return c;
}

const GarageCatalog& garageCatalog() {
  // The static is filled on the first call. If loading throws, it stays uninitialised and the next
  // call reads the file again.
  static const GarageCatalog catalog = loadGarageCatalog(content::contentPath("garage/customizations.json"));
  return catalog;
}

} // namespace garage
