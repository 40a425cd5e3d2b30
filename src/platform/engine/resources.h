#pragma once
// Templates (builders of object trees) and the operations that make and destroy objects.
// Templates are registered by resource path so that loading by path works.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;
class Object;
class Transform;

// Builds one object tree and returns its root. The components' creation steps run after the
// whole tree is built, so the builder can fill in settings after adding a component.
class Template {
public:
  using Builder = std::function<GameObject&()>;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  GameObject& build() const { return build_(); }

private:
  std::string name_;
  Builder build_;
};

using TemplateRef = std::shared_ptr<const Template>;

TemplateRef makeTemplate(std::string name, Template::Builder build);

class Resources {
public:
  static void registerTemplate(std::string path, TemplateRef t);
  // The template at that path; empty (and logged) when none is registered.
  static TemplateRef loadTemplate(std::string_view path);
  static bool hasTemplate(std::string_view path);
  static std::vector<std::string> templatePaths(std::string_view prefix = {});
  static void clear();
};

// The template's own placement.
GameObject& instantiate(const Template& t);
// Under a parent: the template's placement taken as local (or as world with worldStays).
GameObject& instantiate(const Template& t, Transform* parent, bool worldStays = false);
// At a world pose, optionally under a parent.
GameObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// Destroys an object (with its children) or a component at the end of this frame, or after
// `delaySeconds` of scaled time. Destroying a Transform is refused with a log line.
void destroy(Object* target, float delaySeconds = 0.0f);
// Destroys now: hooks run and every Ref reads empty at once (memory is freed at frame end).
void destroyImmediate(Object* target);
// Keeps a root object (or the root of the given object) alive across single scene loads.
void dontDestroyOnLoad(GameObject& obj);

} // namespace engine
