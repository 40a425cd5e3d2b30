/*
 * Keeps a map from path to template and turns templates into live objects. The instantiate
 * overloads share buildPlaced and differ only in the placement step, which runs after the tree is
 * built but before the engine's batch ends. Destruction and persistence are passed straight to the
 * current Engine.
 */
#include "platform/engine/resources.h"

#include <map>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// Being a local static, the map is constructed on first use, even when that happens during static
// initialisation. std::less<> lets find take a string_view without building a string.
std::map<std::string, TemplateRef, std::less<>>& registry() {
  static std::map<std::string, TemplateRef, std::less<>> r;
  return r;
}

// Builds the tree with the creation steps held back until it is complete and placed.
template <class Place>
GameObject& buildPlaced(const Template& t, Place&& place) {
  Engine& e = Engine::current();
  e.beginBatch();
  GameObject* root = nullptr;
  try {
    root = &t.build();
    place(*root);
  } catch (...) {
    // The batch must also be closed when the builder or the placement throws, or beginBatch would
    // be left without its endBatch.
    e.endBatch();
    throw;
  }
  e.endBatch();
  return *root;
}
} // namespace

TemplateRef makeTemplate(std::string name, Template::Builder build) {
  return std::make_shared<const Template>(std::move(name), std::move(build));
}

// Registering a path again replaces its template; anyone still holding the old TemplateRef keeps
// that one alive.
void Resources::registerTemplate(std::string path, TemplateRef t) { registry()[std::move(path)] = std::move(t); }

TemplateRef Resources::loadTemplate(std::string_view path) {
  auto& r = registry();
  auto it = r.find(path);
  if (it == r.end()) {
    Log::error("No resource at path '" + std::string(path) + "'");
    return nullptr;
  }
  return it->second;
}

bool Resources::hasTemplate(std::string_view path) { return registry().find(path) != registry().end(); }

std::vector<std::string> Resources::templatePaths(std::string_view prefix) {
  std::vector<std::string> out;
  // Paths come out in sorted order. An empty prefix matches them all, and a path shorter than the
  // prefix never matches.
  for (const auto& [path, t] : registry())
    if (path.compare(0, prefix.size(), prefix) == 0) out.push_back(path);
  return out;
}

void Resources::clear() { registry().clear(); }

GameObject& instantiate(const Template& t) {
  return buildPlaced(t, [](GameObject&) {});
}

GameObject& instantiate(const Template& t, Transform* parent, bool worldStays) {
  return buildPlaced(t, [&](GameObject& root) {
    if (parent) {
      if (worldStays) {
        root.transform().setParent(parent, true);
      } else {
        // The local pose is read before parenting and written back after it, so the template's
        // placement counts as local. A root at (1,0,0) under an unrotated, unscaled parent at
        // (10,0,0) ends up at world (11,0,0).
        const Vec3 p = root.transform().localPosition();
        const Quat r = root.transform().localRotation();
        root.transform().setParent(parent, false);
        root.transform().setLocalPosition(p);
        root.transform().setLocalRotation(r);
      }
    }
  });
}

GameObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  return buildPlaced(t, [&](GameObject& root) {
    // Parenting comes first because the pose is in world space; set earlier, it would not be kept
    // by setParent with false.
    if (parent) root.transform().setParent(parent, false);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
  });
}

void destroy(Object* target, float delaySeconds) { Engine::current().destroyLater(target, delaySeconds); }

void destroyImmediate(Object* target) { Engine::current().destroyNow(target); }

void dontDestroyOnLoad(GameObject& obj) { Engine::current().makePersistent(obj); }

} // namespace engine
