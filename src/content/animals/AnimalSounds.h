#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace content::animals {

// The body sounds of a ground animal under "Audio/Animals/": its footfall, the bullet's strike
// on its fur or hide, its fall at death and its strike.
struct GroundSounds {
  std::string footStep;
  std::string hit;
  std::string death;
  std::string attack;
};

inline constexpr const char* kBirdHitClip = "Audio/Animals/bird_hit";
inline constexpr const char* kBirdDeathClip = "Audio/Animals/bird_death";
inline constexpr const char* kWingFlapClip = "Audio/Animals/wing_flap";

// The animation events the walk, run and flight cycles send at each footfall and wing beat.
inline constexpr const char* kFootStepEvent = "FootStep";
inline constexpr const char* kFlapEvent = "Flap";

// By the table's name; an empty set for a name that is not a ground animal of the table.
[[nodiscard]] GroundSounds GroundSoundsFor(const std::string& name);
// "Audio/Cries/cry_NN" for a cry index.
[[nodiscard]] std::string CryPath(int cry);

// Plays `clip` on `source` at every footfall and wing beat the animator's cycles announce, so
// the steps keep time with the legs whichever controller drives the animal. A controller that
// loops the footsteps on the same source itself is left to it.
class AnimalFootsteps final : public engine::MonoBehaviour {
 public:
  void Awake() override;
  void Reflect(engine::Reflector& r) override;

  // One footfall or beat now (what the events call).
  void Step();

  engine::Handle<engine::AudioSource> source;
  engine::Handle<engine::AudioClip> clip;
  float volumeScale = 1;  // of the source's volume
};

}  // namespace content::animals
