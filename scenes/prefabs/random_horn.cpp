/*
 * Gives a bus a "Horn" child with an audio source and a BusRandomHorn that plays through it, and
 * fills the horn's clips from hornClips, which derives two variants from the built-in sound and
 * registers them by name for later buses.
 */
#include "scenes/prefabs/random_horn.h"

#include <vector>

#include "platform/audio.h"
#include "route/bus_random_horn.h"

namespace scenes {

namespace {

// The standard horn, a lower one and a double toot, made from the built-in horn once.
std::vector<platform::AudioClipRef> hornClips() {
  const platform::AudioClipRef horn = platform::AudioClips::find("Horn");
  if (!horn) return {};
  // HornLow stands for both variants, since they are added together.
  if (!platform::AudioClips::find("HornLow")) {
    const std::vector<float>& s = horn->samples();
    std::vector<float> low;
    // Stepping by 0.8 of a sample repeats some, so 1000 samples become about 1250: longer and
    // lower by the same factor.
    for (double i = 0; i < static_cast<double>(s.size()); i += 0.8) low.push_back(s[static_cast<size_t>(i)]);
    platform::AudioClips::add(std::make_shared<platform::AudioClip>("HornLow", std::move(low)));
    const size_t toot = s.size() / 3, gap = platform::AudioClip::kSampleRate / 12;
    // Two copies of the first third, with a twelfth of a second's silence between.
    std::vector<float> twice(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(toot));
    twice.insert(twice.end(), gap, 0.0f);
    twice.insert(twice.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(toot));
    platform::AudioClips::add(std::make_shared<platform::AudioClip>("HornDouble", std::move(twice)));
  }
  return {horn, platform::AudioClips::find("HornLow"), platform::AudioClips::find("HornDouble")};
}

} // namespace

BusRandomHorn& addRandomHorn(engine::GameObject& bus) {
  engine::GameObject& g = engine::GameObject::create("Horn", &bus.transform());
  g.transform().setLocalPosition({0, 1.0f, 5.0f});
  auto& source = g.addComponent<platform::AudioSource>();
  source.spatialBlend = 1.0f;
  source.minDistance = 5.0f;
  auto& horn = g.addComponent<BusRandomHorn>();
  horn.myAudioSource = source;
  horn.hornClips = hornClips();
  return horn;
}

} // namespace scenes
