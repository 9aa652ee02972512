#include "content/AudioPrefabs.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "services/AudioManager.h"

namespace {

std::unique_ptr<engine::GameObject> MakeSoundTemplate(const char* name, bool loop) {
  auto root = engine::GameObject::CreateTemplate(name);
  auto* source = root->AddComponent<engine::AudioSource>();
  // The audio service sets the clip and plays it; a reused copy must not replay its old clip
  // when the pool switches it back on.
  source->playOnAwake = false;
  source->loop = loop;
  source->spatialBlend = 0;  // heard as-is wherever the manager sits
  return root;
}

}  // namespace

void RegisterAudioPrefabs() {
  engine::Resources::RegisterPrefab(AudioManager::kEffectTemplatePath,
                                    [] { return MakeSoundTemplate("EffectClip", false); });
  engine::Resources::RegisterPrefab(AudioManager::kBgmTemplatePath,
                                    [] { return MakeSoundTemplate("BgmClip", true); });
}
