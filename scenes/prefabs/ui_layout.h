#pragma once
// A screen layout of content/ui built into widgets: the tree of a layout file under its own
// canvas or under a given transform, with typed lookup by path from code
// (`layout.get<platform::Button>("PauseDialogue/Card/Resume")`). A missing path or a widget of
// another kind throws content::ContentError naming the file and the path, so the scene build
// fails with it (the scene manager logs the error).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "content/json_reader.h"
#include "content/ui_layout.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace scenes {

namespace detail {
template <class T>
const char* widgetTypeName() {
  if constexpr (std::is_same_v<T, platform::Button>)
    return "Button";
  else if constexpr (std::is_same_v<T, platform::Image>)
    return "Image";
  else if constexpr (std::is_same_v<T, platform::Text>)
    return "Text";
  else if constexpr (std::is_same_v<T, platform::Slider>)
    return "Slider";
  else if constexpr (std::is_same_v<T, platform::Scrollbar>)
    return "Scrollbar";
  else if constexpr (std::is_same_v<T, platform::ScrollRect>)
    return "ScrollRect";
  else if constexpr (std::is_same_v<T, platform::LayoutGroup>)
    return "LayoutGroup";
  else if constexpr (std::is_same_v<T, platform::CanvasGroup>)
    return "CanvasGroup";
  else if constexpr (std::is_same_v<T, platform::Toggle>)
    return "Toggle";
  else if constexpr (std::is_same_v<T, platform::InputField>)
    return "InputField";
  else if constexpr (std::is_same_v<T, platform::RectTransform>)
    return "RectTransform";
  else
    return "component of the asked type";
}
} // namespace detail

class UiLayout {
public:
  // Reads content/<file> and builds it under the canvas the file names.
  static UiLayout build(const std::string& file);
  // Reads content/<file> and builds its widgets under `parent` (the file names no canvas).
  static UiLayout build(const std::string& file, engine::Transform& parent);
  // Builds a layout already read: under its canvas when `parent` is null.
  static UiLayout build(std::shared_ptr<const content::UiLayoutFile> data, engine::Transform* parent);

  const std::string& file() const { return data_->file; }

  // The widget object at a path from the top of the layout.
  engine::GameObject& object(std::string_view path) const;
  // A component of the widget at a path.
  template <class T>
  T& get(std::string_view path) const {
    if (T* c = object(path).template getComponent<T>()) return *c;
    failWrongKind(path, detail::widgetTypeName<T>());
  }
  // The canvas the layout built (its file names one).
  platform::Canvas& canvas() const;
  // A colour of the file's palette, for code that tints widgets at run time.
  platform::Color color(std::string_view name) const;

  // A template of the file ("templates"), built whenever it is instantiated.
  engine::TemplateRef templateOf(std::string_view name) const;
  // A component inside an instance of one of the file's templates, by path from its root
  // (empty: the root).
  template <class T>
  T& part(engine::GameObject& instance, std::string_view path) const {
    if (T* c = partObject(instance, path).template getComponent<T>()) return *c;
    failWrongKind(instance.name() + "/" + std::string(path), detail::widgetTypeName<T>());
  }
  engine::GameObject& partObject(engine::GameObject& instance, std::string_view path) const;

  [[noreturn]] void fail(std::string_view path, const std::string& reason) const;

private:
  explicit UiLayout(std::shared_ptr<const content::UiLayoutFile> data) : data_(std::move(data)) {}
  [[noreturn]] void failWrongKind(std::string_view path, const char* wanted) const;

  std::shared_ptr<const content::UiLayoutFile> data_;
  engine::Ref<platform::Canvas> canvas_;
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> objects_;
};

} // namespace scenes
