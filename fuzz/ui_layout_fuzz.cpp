// The user-interface layout loader.
#include "content/ui_layout.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput(data, size, "layout.json");
  fuzz::expectContentErrorsOnly("layout.json", [&] {
    // A layout that loads is then searched for each widget's own path, so the lookup also runs on
    // paths the mutations changed.
    const content::UiLayoutFile layout = content::readUiLayout(path, "ui/layout.json");
    for (const content::UiNode& w : layout.widgets) layout.find(w.path);
  });
  return 0;
}
