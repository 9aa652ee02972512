// The animals' body sounds: which clips each template carries, footfalls and wing beats in time
// with the cycles, and the hit and death clips at a hit and a death.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "animals/AnimalFixture.h"
#include "content/animals/AnimalSounds.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"

using content::animals::AllSpecies;
using content::animals::AnimalFootsteps;
using content::animals::Species;
using content::animals::TemplatePath;
using engine::Vector3;

namespace {

class AnimalSoundTest : public AnimalTest {
 protected:
  static engine::NullAudioBackend* Backend() { return engine::AudioSubsystem::Current()->nullBackend(); }

  // How often `clip` started since the backend was last cleared.
  static int Plays(std::string_view clip) {
    int n = 0;
    for (const auto& p : Backend()->played()) n += p.clip == clip ? 1 : 0;
    return n;
  }

  static std::string Name(const engine::AudioClip* clip) { return clip != nullptr ? clip->name() : "(none)"; }

  // Steps until the animator has settled in `state` (at most ~2 s).
  void SettleIn(engine::Animator* a, std::string_view state) {
    for (int i = 0; i < 120 && (a->IsInTransition(0) || !a->GetCurrentAnimatorStateInfo(0).IsName(state)); ++i) Step();
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(state)) << a->GetCurrentAnimatorStateInfo(0).name;
    ASSERT_FALSE(a->IsInTransition(0));
  }

  // Over `seconds` in `state`, the cycle's events must start `clip` `perCycle` times a loop.
  void ExpectPaced(engine::Animator* a, std::string_view clip, float perCycle, double seconds) {
    const float loop = a->GetCurrentAnimatorStateInfo(0).length;
    ASSERT_GT(loop, 0.0f);
    Backend()->ClearPlayed();
    Advance(seconds);
    const double expected = perCycle * seconds / loop;
    EXPECT_NEAR(Plays(clip), expected, 1.0) << clip << " over " << seconds << " s of " << loop << " s loops";
  }
};

// The cry class of a cry clip: the spawner's ranges 0-2, 3-6, 7-13 and 14.
int CryClass(int cry) { return cry <= 2 ? 0 : cry <= 6 ? 1 : cry <= 13 ? 2 : 3; }

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

int Events(const engine::AnimatorController& c, std::string_view state, std::string_view fn) {
  for (const auto& s : c.states()) {
    if (s.name != state) continue;
    int n = 0;
    for (const auto& e : s.events) n += e.functionName == fn ? 1 : 0;
    return n;
  }
  return -1;
}

TEST_F(AnimalSoundTest, EveryTemplateCarriesTheBodySoundsOfItsKind) {
  ASSERT_NE(Backend(), nullptr);
  for (const Species& s : AllSpecies()) {
    SCOPED_TRACE(s.name);
    engine::GameObject* tpl = engine::Resources::LoadPrefab(TemplatePath(s));
    ASSERT_NE(tpl, nullptr);
    auto* steps = tpl->GetComponent<AnimalFootsteps>();
    ASSERT_NE(steps, nullptr);
    const engine::AnimatorController* c = tpl->GetComponent<engine::Animator>()->controller();
    ASSERT_NE(c, nullptr);
    if (s.bird) {
      auto* geo = tpl->GetComponent<BirdBase>();
      ASSERT_NE(geo, nullptr);
      EXPECT_EQ(Name(geo->hitedSound.Get()), "bird_hit");
      EXPECT_EQ(Name(geo->deathSound.Get()), "bird_death");
      EXPECT_TRUE(StartsWith(Name(geo->randomRoar.Get()), "cry_"));
      // Wing beats sound from the bird's one source, which stays when the spawner swaps controllers.
      EXPECT_EQ(steps->source.Get(), geo->audioSource.Get());
      EXPECT_EQ(Name(steps->clip.Get()), "wing_flap");
      EXPECT_EQ(Events(*c, "fly", content::animals::kFlapEvent), 1);
      EXPECT_EQ(Events(*c, "glide", content::animals::kFlapEvent), 0);
      continue;
    }
    auto* geo = tpl->GetComponent<GroundAniBase>();
    ASSERT_NE(geo, nullptr);
    EXPECT_TRUE(StartsWith(Name(geo->footStepSound.Get()), "step_"));
    EXPECT_TRUE(StartsWith(Name(geo->hitedSound.Get()), "hit_"));
    EXPECT_TRUE(StartsWith(Name(geo->attackSound.Get()), "attack_"));
    EXPECT_EQ(Name(geo->deathSound.Get()), "death_" + std::to_string(CryClass(s.cry)));
    EXPECT_EQ(Name(geo->randomRoar.Get()), Name(engine::AudioClip::Load(content::animals::CryPath(s.cry))));
    // Footfalls on their own source, so a cry or a hit never cuts a step short, nor a step a cry.
    EXPECT_NE(geo->footStepAudio.Get(), geo->otherAudio.Get());
    EXPECT_EQ(steps->source.Get(), geo->footStepAudio.Get());
    EXPECT_EQ(steps->clip.Get(), geo->footStepSound.Get());
    EXPECT_EQ(Events(*c, "walk", content::animals::kFootStepEvent), 4);
    EXPECT_EQ(Events(*c, "run", content::animals::kFootStepEvent), 4);
    EXPECT_EQ(Events(*c, "idel", content::animals::kFootStepEvent), 0);
  }
}

TEST_F(AnimalSoundTest, FeetAndHidesFollowTheBody) {
  struct Case {
    const char* name;
    const char* step;
    const char* hit;
    const char* attack;
  };
  const Case cases[] = {
      {"Rabbit", "step_paw_small", "hit_fur", "attack_nip"},
      {"Deer", "step_hoof_light", "hit_fur", "attack_horn"},
      {"Bison", "step_hoof_heavy", "hit_hide", "attack_horn"},
      {"Tiger", "step_pad_big", "hit_fur", "attack_snarl"},
      {"Bear", "step_pad_big", "hit_hide", "attack_snarl"},
      {"Rhino", "step_hoof_heavy", "hit_hide", "attack_horn"},
      {"Elephant", "step_elephant", "hit_hide", "attack_horn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const content::animals::GroundSounds s = content::animals::GroundSoundsFor(c.name);
    EXPECT_EQ(s.footStep, std::string("Audio/Animals/") + c.step);
    EXPECT_EQ(s.hit, std::string("Audio/Animals/") + c.hit);
    EXPECT_EQ(s.attack, std::string("Audio/Animals/") + c.attack);
  }
  // Birds and unknown names have no ground sounds.
  EXPECT_TRUE(content::animals::GroundSoundsFor("Duck").footStep.empty());
  EXPECT_TRUE(content::animals::GroundSoundsFor("").footStep.empty());
}

TEST_F(AnimalSoundTest, ASpawnedAnimalsFootfallsKeepTimeWithItsWalkAndRunAndStopWhenItStands) {
  ASSERT_NE(Backend(), nullptr);
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  ASSERT_NE(deer, nullptr);
  Step(2);
  auto* a = deer->GetComponent<engine::Animator>();
  // Walk, with the controller's own decisions held so the walk lasts.
  deer->ChangeState(AnimalState::wander);
  deer->act = false;
  const std::string_view want = deer->CurrentState() == AnimalState::flee ? "run" : "walk";
  SettleIn(a, want);
  ExpectPaced(a, "step_hoof_light", 4, 2.0);
  EXPECT_TRUE(deer->footStepAudio->isPlaying() || Plays("step_hoof_light") > 0);

  // A run: twice the legs' rate or more, still four footfalls a stride.
  a->SetFloat("runspeed", 1.0f);
  deer->ChangeState(AnimalState::flee);
  SettleIn(a, "run");
  ExpectPaced(a, "step_hoof_light", 4, 2.0);

  deer->ChangeState(AnimalState::still);
  SettleIn(a, "idel");
  Backend()->ClearPlayed();
  Advance(2.0);
  EXPECT_EQ(Plays("step_hoof_light"), 0);

  // Dead: no more steps however the body sinks.
  deer->Die();
  Backend()->ClearPlayed();
  Advance(1.5);
  EXPECT_EQ(Plays("step_hoof_light"), 0);
}

TEST_F(AnimalSoundTest, TheGeometricControllersLoopedStepsAreNotDoubled) {
  ASSERT_NE(Backend(), nullptr);
  engine::GameObject* go = engine::Object::Instantiate(engine::Resources::LoadPrefab(TemplatePath(AllSpecies()[3])));
  engine::Object::DestroyImmediate(go->GetComponent<GroundAniBase2>());
  auto* fox = go->GetComponent<GroundAniBase>();
  ASSERT_EQ(std::string(AllSpecies()[3].name), "Fox");
  Backend()->ClearPlayed();
  fox->SetTrigger("walk");
  Advance(2.0);
  // One looping start at the walking pitch, and no one-shot steps over it.
  ASSERT_EQ(Plays("step_paw_small"), 1);
  for (const auto& p : Backend()->played()) {
    if (p.clip == "step_paw_small") {
      EXPECT_TRUE(p.loop);
      EXPECT_FLOAT_EQ(p.pitch, 1.0f);
    }
  }
  EXPECT_TRUE(fox->footStepAudio->isPlaying());
  fox->SetTrigger("idel");
  EXPECT_FALSE(fox->footStepAudio->isPlaying());
}

TEST_F(AnimalSoundTest, HitsAndDeathsPlayTheirClips) {
  ASSERT_NE(Backend(), nullptr);
  // The battle's ground animal: a wound sounds its strike (its controller's rule), a death its fall.
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  Step(2);
  Backend()->ClearPlayed();
  EXPECT_FALSE(deer->Attacked(1));
  EXPECT_EQ(Plays("attack_horn"), 1);
  deer->Die();
  EXPECT_EQ(Plays("death_1"), 1);

  // The geometric ground animal: the hit reaction and the death.
  engine::GameObject* go = engine::Object::Instantiate(engine::Resources::LoadPrefab(TemplatePath(AllSpecies()[0])));
  engine::Object::DestroyImmediate(go->GetComponent<GroundAniBase2>());
  auto* rabbit = go->GetComponent<GroundAniBase>();
  const MyEnemyData& row = Row("Rabbit");
  rabbit->SetEnemyData(row.money, row.fleeRatio, row.attackRatio, row.maxHp, row.id, false, 1);
  rabbit->SetPosData(20, 60, Vector3(0, 0, -50), 0, 30, 8, 4);
  rabbit->Init(Vector3(0, 0, -10), {});
  Advance(0.5);
  Backend()->ClearPlayed();
  EXPECT_TRUE(rabbit->ChangeState(AnimalState::attacked));
  EXPECT_EQ(Plays("hit_fur"), 1);
  EXPECT_TRUE(rabbit->ChangeState(AnimalState::die));
  EXPECT_EQ(Plays("death_0"), 1);

  // A bird: a wound, then the kill.
  engine::GameObject* b = engine::Object::Instantiate(engine::Resources::LoadPrefab(TemplatePath(AllSpecies()[1])));
  engine::Object::DestroyImmediate(b->GetComponent<GroundAniBirdBase>());
  auto* duck = b->GetComponent<BirdBase>();
  duck->SetBirdEnemyData(10, 30, 0, 100, AllSpecies()[1].id);
  duck->SetBird(40, 60, Vector3(0, 0, -50), 20, 30, 10, 20, 0);
  Step(2);
  Backend()->ClearPlayed();
  duck->Attacked(10);
  EXPECT_EQ(Plays("bird_hit"), 1);
  EXPECT_EQ(Plays("bird_death"), 0);
  duck->Attacked(1000);
  EXPECT_EQ(Plays("bird_death"), 1);
}

TEST_F(AnimalSoundTest, ASpawnedBirdBeatsItsWingsOncePerFlapAndNotInTheFall) {
  ASSERT_NE(Backend(), nullptr);
  auto* duck = Spawn<GroundAniBirdBase>("Duck", Vector3(0, 30, 0));
  ASSERT_NE(duck, nullptr);
  auto* a = duck->GetComponent<engine::Animator>();
  SettleIn(a, "fly");
  ExpectPaced(a, "wing_flap", 1, 1.0);
  EXPECT_GE(Plays("wing_flap"), 1);
  duck->Attacked(100000);
  SettleIn(a, "fall");
  Backend()->ClearPlayed();
  Advance(1.0);
  EXPECT_EQ(Plays("wing_flap"), 0);
}

}  // namespace
