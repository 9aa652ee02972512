/*
 * Tests of the rain's lightning timer and of the field that keeps itself filled with drifting
 * clouds. The tests set countdowns or speeds directly and step the scene, so that an event due
 * after seconds happens within a few frames. The cloud tests share MakeField, which builds a field
 * from one cloud template at a chosen speed.
 */
#include <string>

#include "battle/RainController.h"
#include "battle/cloud_behav.h"
#include "battle/cloud_self.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/random/Random.h"
#include "support/SceneTest.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class WeatherTest : public SceneTest {};

// The first wait is drawn from 10 to 19 s. Setting it to 0.01 makes the flash due almost at once,
// and a new wait is then drawn.
TEST_F(WeatherTest, LightningFlashesThenThunders) {
  GameObject* rain = GameObject::Create("rain");
  auto* controller = rain->AddComponent<RainController>();
  GameObject* light = GameObject::Create("RainLight");
  light->SetActive(false);
  controller->RainLight = light;
  Step();
  EXPECT_TRUE(controller->LightningTime >= 10 && controller->LightningTime <= 19);
  controller->LightningTime = 0.01f;
  Step(2);
  EXPECT_TRUE(light->activeSelf());
  // The lower bound is 9, not 10, because the frames stepped may already have taken a little off
  // the new wait.
  EXPECT_TRUE(controller->LightningTime >= 9 && controller->LightningTime <= 19);
  Advance(0.15);
  EXPECT_FALSE(light->activeSelf());
}

// A field 100 × 20 × 100 with one cloud template that drifts along x only.
class CloudTest : public SceneTest {
 protected:
  cloud_behav* MakeField(float cloudSpeed) {
    // hold stays in scope until the return, so it spans the whole set-up of the field and its
    // template.
    engine::LifecycleHold hold;
    GameObject* field = GameObject::Create("clouds");
    field->transform()->SetPosition(Vector3(-50, 80, 0));
    auto* f = field->AddComponent<cloud_behav>();
    f->clusterx = 100;
    f->clustery = 20;
    f->clusterz = 100;
    GameObject* cloud = GameObject::Create("cloud");
    cloud->SetActive(false);
    cloud->AddComponent<engine::ParticleSystem>();
    auto* self = cloud->AddComponent<cloud_self>();
    self->speed = cloudSpeed;
    // All three slots get the same template, so whichever one the field picks, the cloud has the
    // same speed.
    f->cloud_1 = cloud;
    f->cloud_2 = cloud;
    f->cloud_3 = cloud;
    return f;
  }

  // Leaves out children that are marked for destruction but still attached to the field.
  [[nodiscard]] static int LiveClouds(cloud_behav* f) {
    int n = 0;
    for (int i = 0; i < f->transform()->childCount(); ++i) {
      n += f->transform()->GetChild(i)->gameObject()->IsMarkedForDestroy() ? 0 : 1;
    }
    return n;
  }
};

// At speed 0 no cloud can leave, so the count must stay at the maximum of 10.
TEST_F(CloudTest, FieldFillsToItsMaximumInsideTheBox) {
  cloud_behav* f = MakeField(0);
  Step(2);
  EXPECT_EQ(f->cloud_count_cur, 10);
  EXPECT_EQ(LiveClouds(f), 10);
  for (int i = 0; i < f->transform()->childCount(); ++i) {
    engine::Transform* c = f->transform()->GetChild(i);
    const Vector3 p = c->localPosition();
    EXPECT_TRUE(p.x >= 1 && p.x < 100 && p.y >= 1 && p.y < 20 && p.z >= 1 && p.z < 100);
    auto* ps = c->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(ps->startSize.constant() >= 900 && ps->startSize.constant() <= 2499);
  }
}

TEST_F(CloudTest, ACloudLeavingOnTheXSideIsReplacedAtTenAboutEveryThreeSeconds) {
  cloud_behav* f = MakeField(0);
  Step(2);
  // Push one cloud out through the far x side.
  engine::Transform* leaving = f->transform()->GetChild(0);
  // The other clouds stand still, so the drop to 9 comes from this one alone.
  leaving->GetComponent<cloud_self>()->speed = 200;
  Step(2);
  EXPECT_EQ(f->cloud_count_cur, 9);
  // Slightly more than one refill interval of three seconds.
  Advance(3.2);
  EXPECT_EQ(f->cloud_count_cur, 10);
  const Vector3 p = f->new_cloud->transform()->localPosition();
  // The new cloud is a copy of the template with speed 0, so it is still exactly where it was
  // placed.
  EXPECT_FLOAT_EQ(p.x, 10);
  Advance(3.2);
  EXPECT_EQ(f->cloud_count_cur, 10);  // full: nothing more
}

// Takes the first draw after seed 7, seeds again, runs the field and draws once more. If the
// clouds used the shared generator, the second draw would come from a later place in the sequence.
TEST_F(CloudTest, CloudsDoNotTouchTheGameRandomSequence) {
  engine::Random::InitState(7);
  const int expected = engine::Random::Range(0, 1000000);
  engine::Random::InitState(7);
  MakeField(0.05f);
  Step(5);
  EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
}

}  // namespace
