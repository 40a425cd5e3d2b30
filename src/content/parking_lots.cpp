/*
 * Converts the parking lot document into plain structs, one lot after another, with obstacles,
 * decks and approach points nested inside. Those three lists are optional and keep the file's
 * order, which matters for the approach because it is a driving path. Each value is read through a
 * Field for its place in the document, so an error can point at the exact entry.
 */
#include "content/parking_lots.h"

#include "content/json_reader.h"

namespace content {

namespace {

// Names match exactly and in lower case. A new kind needs its enumerator, a line here and a place
// in the error text.
ParkingItemKind readKind(const Field& f) {
  const std::string s = f.asString();
  if (s == "cone") return ParkingItemKind::Cone;
  if (s == "barrier") return ParkingItemKind::Barrier;
  if (s == "car") return ParkingItemKind::Car;
  if (s == "kerb") return ParkingItemKind::Kerb;
  if (s == "wall") return ParkingItemKind::Wall;
  f.fail("must be one of cone, barrier, car, kerb, wall (is \"" + s + "\")");
}

std::array<float, 2> positiveSize(const Field& f) {
  const auto s = f.asVec2();
  // Phrased as "not both above zero", so a side of exactly 0 is refused as well as a negative one.
  if (!(s[0] > 0 && s[1] > 0)) f.fail("both sides must be > 0");
  return s;
}

} // namespace

ParkingLots readParkingLots(const std::string& path, const std::string& name) {
  const nlohmann::json doc = readJsonFile(path);
  const Field root(doc, name, "");
  ParkingLots out;
  const Field lots = root["lots"];
  for (size_t i = 0; i < lots.size(); ++i) {
    const Field l = lots.at(i);
    ParkingLot lot;
    lot.id = l["id"].asString();
    // -1 marks a lot that names no level.
    lot.level = l.intOr("level", -1);
    lot.reverseIn = l.boolOr("reverseIn", false);
    lot.center = l["center"].asVec3();
    lot.size = positiveSize(l["size"]);
    if (l.has("items")) {
      const Field items = l["items"];
      for (size_t j = 0; j < items.size(); ++j) {
        const Field it = items.at(j);
        ParkingItem item;
        item.kind = readKind(it["kind"]);
        item.position = it["position"].asVec3();
        item.yaw = static_cast<float>(it.numberOr("yaw", 0.0));
        // A given length must be at least 0.1, so 0, which stands for the kind's own size, is
        // reached only by leaving the key out. The key is read for every kind, not just kerbs and
        // walls.
        item.length = it.has("length") ? static_cast<float>(it["length"].asNumber(0.1, 500.0)) : 0.0f;
        item.model = it.has("model") ? it["model"].asInt(0, 100) : 0;
        lot.items.push_back(item);
      }
    }
    if (l.has("decks")) {
      const Field decks = l["decks"];
      for (size_t j = 0; j < decks.size(); ++j) {
        const Field d = decks.at(j);
        ParkingDeck deck;
        deck.center = d["center"].asVec3();
        deck.size = positiveSize(d["size"]);
        deck.rampFoot = d["rampFoot"].asVec3();
        deck.rampYaw = static_cast<float>(d.numberOr("rampYaw", 0.0));
        // This assignment replaces the member's default even when the key is absent, so the 20
        // here is the one that counts and should stay equal to the one in ParkingDeck.
        deck.rampLength = d.has("rampLength") ? static_cast<float>(d["rampLength"].asNumber(2.0, 200.0)) : 20.0f;
        lot.decks.push_back(deck);
      }
    }
    if (l.has("approach")) {
      const Field a = l["approach"];
      for (size_t j = 0; j < a.size(); ++j) lot.approach.push_back(a.at(j).asVec3());
    }
    out.lots.push_back(std::move(lot));
  }
  return out;
}

ParkingLots loadParkingLots() {
  return readParkingLots(contentPath("world/parking_lots.json"), "world/parking_lots.json");
}

} // namespace content
