/*
 * Maps a ground animal's name to the resource paths of its body sounds, and plays footfalls and
 * wing beats in time with the animation. The template builder looks up the paths and loads the
 * clips. The component then holds a source and one clip, and the animator's events reach it
 * through message handlers that both end in Step.
 */
#include "content/animals/AnimalSounds.h"

#include <array>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace content::animals {
namespace {

struct Row {
  std::string_view name;
  std::string_view feet, hit, death, attack;
};

// Death follows the cry class (0 small, 1 hoofed, 2 predators and big beasts, 3 the elephant).
constexpr std::array<Row, 15> kGround = {{
    {"Rabbit", "step_paw_small", "hit_fur", "death_0", "attack_nip"},
    {"Fox", "step_paw_small", "hit_fur", "death_0", "attack_nip"},
    {"Deer", "step_hoof_light", "hit_fur", "death_1", "attack_horn"},
    {"Goat", "step_hoof_light", "hit_fur", "death_1", "attack_horn"},
    {"Antelope", "step_hoof_light", "hit_fur", "death_1", "attack_horn"},
    {"Moose", "step_hoof_heavy", "hit_hide", "death_1", "attack_horn"},
    {"Bison", "step_hoof_heavy", "hit_hide", "death_1", "attack_horn"},
    {"Boar", "step_hoof_light", "hit_hide", "death_2", "attack_horn"},
    {"Wolf", "step_pad_big", "hit_fur", "death_2", "attack_snarl"},
    {"Leopard", "step_pad_big", "hit_fur", "death_2", "attack_snarl"},
    {"Lion", "step_pad_big", "hit_fur", "death_2", "attack_snarl"},
    {"Tiger", "step_pad_big", "hit_fur", "death_2", "attack_snarl"},
    {"Bear", "step_pad_big", "hit_hide", "death_2", "attack_snarl"},
    {"Rhino", "step_hoof_heavy", "hit_hide", "death_2", "attack_horn"},
    {"Elephant", "step_elephant", "hit_hide", "death_3", "attack_horn"},
}};

std::string Clip(std::string_view file) { return "Audio/Animals/" + std::string(file); }

}  // namespace

GroundSounds GroundSoundsFor(const std::string& name) {
  for (const Row& r : kGround) {
    if (r.name == name) return {Clip(r.feet), Clip(r.hit), Clip(r.death), Clip(r.attack)};
  }
  // The match is exact and case-sensitive, so a bird's name or "fox" in lower case gets four empty
  // paths.
  return {};
}

std::string CryPath(int cry) {
  // Pads one-digit numbers to two places: 7 gives cry_07 and 12 gives cry_12, while 100 keeps its
  // three digits.
  const std::string n = std::to_string(cry);
  return "Audio/Cries/cry_" + std::string(n.size() < 2 ? "0" : "") + n;
}

void AnimalFootsteps::Awake() {
  // One clip serves both events, since a template sets either the footfall or the wing beat clip.
  RegisterMessageHandler(kFootStepEvent, [this](const std::string&) { Step(); });
  RegisterMessageHandler(kFlapEvent, [this](const std::string&) { Step(); });
}

void AnimalFootsteps::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("source", source);
  r.Field("clip", clip);
  r.Field("volumeScale", volumeScale);
}

void AnimalFootsteps::Step() {
  engine::AudioSource* s = source.Get();
  engine::AudioClip* c = clip.Get();
  // An unset handle or a disabled source makes the beat silent instead of an error.
  if (s == nullptr || c == nullptr || !s->isActiveAndEnabled()) return;
  // The geometric controller loops the footfall clip on this source while it walks or runs.
  if (s->loop && s->isPlaying()) return;
  s->PlayOneShot(c, volumeScale);
}

}  // namespace content::animals
