/*
 * Loads the animal prefabs and checks them against the battle's data table, then against running
 * copies. The first test walks the table and inspects the loaded template itself, without placing
 * it in a scene. The other two instantiate copies: one compares pointers to show that copies share
 * meshes and material, the other fires an animator trigger, lets time pass and compares the pose
 * before and after. The pose reaches the model through AnimalPoseDriver, so Apply has to run
 * before part rotations are read.
 */
#include <set>
#include <string>

#include "animals/AnimalFixture.h"
#include "content/animals/AnimalPoseDriver.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/PosedMeshRenderer.h"

using content::animals::AllSpecies;
using content::animals::AnimalPoseDriver;
using content::animals::Species;
using content::animals::TemplatePath;

namespace {

using AnimalTemplateTest = AnimalTest;

// The equal counts catch a species that has no table row, which the loop below can't notice
// because it searches from the rows to the species.
TEST_F(AnimalTemplateTest, EveryTableRowHasATemplateTheBattleCanUse) {
  ASSERT_EQ(AllSpecies().size(), MyData::myenemydatas().size());
  for (const MyEnemyData& row : MyData::myenemydatas()) {
    const Species* s = nullptr;
    for (const Species& candidate : AllSpecies()) {
      if (row.name == candidate.name) s = &candidate;
    }
    // The pointer stays null when no species has the row's name, so this has to stop the test
    // before s is dereferenced.
    ASSERT_NE(s, nullptr) << row.name;
    SCOPED_TRACE(row.name);
    EXPECT_EQ(s->id, row.id);
    EXPECT_EQ(s->bird, row.bird);
    engine::GameObject* tpl = engine::Resources::LoadPrefab(TemplatePath(*s));
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->tag(), row.bird ? "Bird" : "Enemy");
    // The spawner's controller names the row; the geometric one carries bar and sounds.
    engine::Component* bar = nullptr;
    if (row.bird) {
      ASSERT_NE(tpl->GetComponent<GroundAniBirdBase>(), nullptr);
      // The id is written on the prefab as well as in the table. If the two drift apart, a spawned
      // animal would name another row.
      EXPECT_EQ(tpl->GetComponent<GroundAniBirdBase>()->_id, row.id);
      auto* geo = tpl->GetComponent<BirdBase>();
      ASSERT_NE(geo, nullptr);
      bar = geo->bloodUI.Get();
      EXPECT_NE(geo->randomRoar.Get(), nullptr);
      EXPECT_NE(tpl->GetComponent<engine::SphereCollider>(), nullptr);
    } else {
      ASSERT_NE(tpl->GetComponent<GroundAniBase2>(), nullptr);
      EXPECT_EQ(tpl->GetComponent<GroundAniBase2>()->_id, row.id);
      auto* geo = tpl->GetComponent<GroundAniBase>();
      ASSERT_NE(geo, nullptr);
      bar = geo->bloodUI.Get();
      EXPECT_NE(geo->otherAudio.Get(), nullptr);
      EXPECT_NE(geo->footStepAudio.Get(), nullptr);
      EXPECT_NE(geo->randomRoar.Get(), nullptr);
      EXPECT_NE(geo->_normalmat.Get(), nullptr);
      EXPECT_NE(tpl->GetComponent<engine::CapsuleCollider>(), nullptr);
      EXPECT_NE(tpl->GetComponent<engine::NavMeshAgent>(), nullptr);
    }
    // The bar hangs under a pivot that is a child of the animal.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->gameObject()->transform()->parent()->parent(), tpl->transform());
    // The cast is unchecked: it relies on the bloodUI field of both controllers holding a
    // MyBloodUI. Both branches store it as a plain Component so that these checks can be shared.
    EXPECT_NE(static_cast<MyBloodUI*>(bar)->HealthBar.Get(), nullptr);
    // A head to aim at.
    engine::Transform* head = tpl->transform()->Find("head");
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->GetComponent<engine::SphereCollider>(), nullptr);
    // The animator: valid, with every parameter the controllers set.
    auto* animator = tpl->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    // The message after << is evaluated just when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(animator->controller()->Validate().empty()) << animator->controller()->Validate().front();
    const std::vector<const char*> params =
        row.bird ? std::vector<const char*>{"fly", "hited", "backtofly", "fall", "grounddeath", "flyspeed", "walkspeed", "runspeed"}
                 : std::vector<const char*>{"walk", "run", "die", "idel", "attack", "attacked", "walkspeed", "runspeed"};
    // Index 0 is a valid find, so the test is for 0 or more and not for a nonzero value.
    for (const char* p : params) EXPECT_GE(animator->controller()->FindParameter(p), 0) << p;
  }
}

TEST_F(AnimalTemplateTest, CopiesOfOneKindShareTheirPartMeshes) {
  engine::GameObject* tpl = engine::Resources::LoadPrefab("EnemyPrefab/My/GroundAnimal/Tiger_fixed");
  engine::GameObject* a = engine::Object::Instantiate(tpl);
  engine::GameObject* b = engine::Object::Instantiate(tpl);
  auto* ma = a->GetComponentInChildren<engine::PosedMeshRenderer>();
  auto* mb = b->GetComponentInChildren<engine::PosedMeshRenderer>();
  // The loop below uses one index for both renderers, so the counts must agree first.
  ASSERT_EQ(ma->partCount(), mb->partCount());
  std::set<engine::Mesh*> distinct;
  for (int i = 0; i < ma->partCount(); ++i) {
    // This compares addresses, not contents: a copy with its own identical mesh would fail.
    EXPECT_EQ(ma->partMesh(i), mb->partMesh(i));
    distinct.insert(ma->partMesh(i));
  }
  // Four legs share two meshes per pair: few draws per kind.
  EXPECT_LE(distinct.size(), 8u);
  EXPECT_EQ(ma->sharedMaterial(), mb->sharedMaterial());
}

// Triggers move the model: the pose follows the animator's state.
TEST_F(AnimalTemplateTest, TriggersShowOnTheModel) {
  struct Case {
    const char* path;
    const char* trigger;
  };
  for (const Case& c : {Case{"EnemyPrefab/My/GroundAnimal/Deer_fixed", "walk"},
                        Case{"EnemyPrefab/My/GroundAnimal/Lion_fixed", "run"},
                        Case{"EnemyPrefab/My/GroundAnimal/Bear_fixed", "die"},
                        Case{"EnemyPrefab/My/Bird/Eagle", "fall"}}) {
    SCOPED_TRACE(c.path);
    engine::GameObject* go = engine::Object::Instantiate(engine::Resources::LoadPrefab(c.path));
    auto* driver = go->GetComponent<AnimalPoseDriver>();
    auto* model = go->GetComponentInChildren<engine::PosedMeshRenderer>();
    auto* animator = go->GetComponent<engine::Animator>();
    Step(3);
    // Apply runs directly before both readings, so the rest pose and the later pose are sampled in
    // the same way.
    driver->Apply();
    std::vector<engine::Quaternion> rest;
    for (int i = 0; i < model->partCount(); ++i) rest.push_back(model->partRotation(i));
    const engine::Vector3 bodyRest = model->partPosition(driver->body);
    animator->SetTrigger(c.trigger);
    // Long enough for a whole death fall.
    Advance(1.6);
    driver->Apply();
    int moved = 0;
    for (int i = 0; i < model->partCount(); ++i) {
      // A turn of 3 degrees or less doesn't count, so a slight sway can't pass for the triggered
      // motion. At least two parts must turn further than that.
      if (engine::Quaternion::Angle(rest[static_cast<size_t>(i)], model->partRotation(i)) > 3.0f) ++moved;
    }
    EXPECT_GE(moved, 2);
    // Just the Bear case uses this trigger. The Eagle's fall is judged by its moved parts alone,
    // since its body need not end on its side.
    if (std::string(c.trigger) == "die") {
      // Fallen onto its side, lower than it stood.
      EXPECT_GT(engine::Quaternion::Angle(rest[static_cast<size_t>(driver->body)], model->partRotation(driver->body)), 60.0f);
      EXPECT_LT(model->partPosition(driver->body).y, bodyRest.y - 0.2f);
    }
  }
}

}  // namespace
