#include "scenes/city_dressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "driving/occlude_when_pointed.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "scenes/prefabs/presets.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// A stable number in [0, 1) for a place, so the city is the same in every run.
float hash01(int a, int b, int c) {
  std::uint32_t h = 2166136261u;
  for (int v : {a, b, c}) {
    h ^= static_cast<std::uint32_t>(v) + 0x9e3779b9u + (h << 6) + (h >> 2);
    h *= 16777619u;
  }
  return static_cast<float>(h % 10000u) / 10000.0f;
}

// The facade colours, then the window bands.
std::vector<platform::MaterialRef> facadeMaterials() {
  std::vector<platform::MaterialRef> m;
  for (const char* name : {"Facade0", "Facade1", "Facade2", "Facade3", "Facade4", "Facade5", "Windows"})
    m.push_back(prefabs::material(name));
  return m;
}

platform::MeshRef buildingMesh(float w, float h, float d) {
  auto m = std::make_shared<platform::Mesh>("Building");
  m->add(PrimitiveShape::Box, {0, h / 2, 0}, {w, h, d}, 0);
  // Window bands on the four faces.
  const int bands = static_cast<int>(std::ceil(std::max(0.0f, h - 4.5f) / 3.2f));
  for (int band = 0; band < bands; ++band) {
    const float y = 3.0f + 3.2f * static_cast<float>(band);
    m->add(PrimitiveShape::Box, {0, y, d / 2 + 0.02f}, {w * 0.86f, 1.4f, 0.04f}, 1);
    m->add(PrimitiveShape::Box, {0, y, -d / 2 - 0.02f}, {w * 0.86f, 1.4f, 0.04f}, 1);
    m->add(PrimitiveShape::Box, {w / 2 + 0.02f, y, 0}, {0.04f, 1.4f, d * 0.86f}, 1);
    m->add(PrimitiveShape::Box, {-w / 2 - 0.02f, y, 0}, {0.04f, 1.4f, d * 0.86f}, 1);
  }
  m->add(PrimitiveShape::Box, {0, h + 0.3f, 0}, {w * 0.9f, 0.6f, d * 0.9f}, 0);
  return m;
}

} // namespace

void dressCity(const content::RoadNetwork& net, bool sparse) {
  // The city blocks are the squares between four city junctions.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, pitch = 0;
  for (const auto& r : net.roads) {
    if (r.kind != content::RoadKind::City) continue;
    for (const auto& p : r.points) {
      minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
      minZ = std::min(minZ, p[2]), maxZ = std::max(maxZ, p[2]);
    }
    pitch = std::max(pitch, r.length());
  }
  const float inset = 11.0f;      // road half width, pavement and a verge
  if (pitch <= 2 * inset) return; // blocks too small for a lot
  // Whole blocks that fit across the city, counted rather than stepped in floats; a city wider
  // than the cap is dressed only up to it.
  constexpr int kMaxBlocksAcross = 64;
  auto blocksAcross = [pitch](float span) {
    return static_cast<int>(std::clamp(std::floor((span + 1) / pitch), 0.0f, static_cast<float>(kMaxBlocksAcross)));
  };
  const int blocksX = blocksAcross(maxX - minX), blocksZ = blocksAcross(maxZ - minZ);
  GameObject& root = GameObject::create("City");
  const auto mats = facadeMaterials();
  int bi = 0;
  for (int bx = 0; bx < blocksX; ++bx) {
    const float x0 = minX + static_cast<float>(bx) * pitch;
    for (int bz = 0; bz < blocksZ; ++bz) {
      const float z0 = minZ + static_cast<float>(bz) * pitch;
      const int ix = static_cast<int>(std::lround(x0 / pitch)), iz = static_cast<int>(std::lround(z0 / pitch));
      const float cx = x0 + pitch / 2, cz = z0 + pitch / 2;
      // A park in the middle block, buildings elsewhere: four lots per block.
      if (ix == 0 && iz == 0) {
        for (int t = 0; t < 12; ++t) {
          const float tx = cx + (hash01(ix, iz, t) - 0.5f) * (pitch - 2 * inset - 6);
          const float tz = cz + (hash01(iz, ix, t + 40) - 0.5f) * (pitch - 2 * inset - 6);
          prefabs::placeModel("Tree", &root.transform(), {tx, 0, tz});
        }
        continue;
      }
      const float lot = (pitch - 2 * inset) / 2;
      for (int k = 0; k < 4; ++k) {
        if (sparse && (k % 3) != 0) continue;
        const float lx = cx + (k % 2 == 0 ? -1.0f : 1.0f) * lot / 2;
        const float lz = cz + (k < 2 ? -1.0f : 1.0f) * lot / 2;
        const float h = 9.0f + hash01(ix, iz, k) * 30.0f;
        const float w = lot * (0.62f + 0.25f * hash01(iz, k, ix));
        const float d = lot * (0.62f + 0.25f * hash01(k, ix, iz));
        GameObject& b = GameObject::create("Building", &root.transform());
        b.transform().setPosition({lx, 0, lz});
        auto& r = b.addComponent<platform::MeshRenderer>();
        r.setMesh(buildingMesh(w, h, d));
        r.setMaterials({mats[static_cast<size_t>(bi++) % (mats.size() - 1)], mats.back()});
        b.addComponent<engine::BoxCollider>(Vec3(w, h, d)).setCenter({0, h / 2, 0});
        b.addComponent<OccludeWhenPointed>(); // see-through while it hides the vehicle from the chase camera
      }
    }
  }
}

} // namespace scenes
