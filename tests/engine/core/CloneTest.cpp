/*
 * Pins down what a clone carries over: the fields listed in Reflect, with references into the
 * cloned tree redirected to the copy and those outside it kept. Row is the sample script for that,
 * with two fields left unreflected as a contrast. Further tests cover clones of clones, prefab
 * templates that are built once and stay asleep, placement under a parent, and the refusal to
 * destroy a template. A separate check without a scene reads integer fields of several widths
 * through FieldCollector.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

enum class Mode { Off, Slow, Fast };

// awakes and notSerialized stay out of Reflect, so a copy begins with both at 0 whatever the
// source holds; the tests rely on awakes counting one instance's own wake-ups.
class Row : public MonoBehaviour {
 public:
  void Awake() override { ++awakes; }
  void Reflect(Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("label", label);
    r.Field("count", count);
    r.Field("mode", mode);
    r.Field("icon", icon);         // inside the template: remapped
    r.Field("owner", owner);       // outside: kept
    r.Field("parts", parts);       // a list of references
    r.Field("weights", weights);
  }
  std::string label;
  int count = 0;
  Mode mode = Mode::Off;
  Handle<GameObject> icon;
  Handle<GameObject> owner;
  std::vector<Handle<Transform>> parts;
  std::vector<float> weights;
  int awakes = 0;
  int notSerialized = 0;
};

class CloneTest : public SceneTest {};

TEST_F(CloneTest, CopiesFieldsAndRemapsInternalReferencesOnly) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* row = GameObject::Create("RowTemplate");
  row->SetActive(false);  // an inactive row template kept in a panel
  GameObject* icon = GameObject::Create("Icon", row->transform());
  icon->SetTag("Finish");
  icon->SetLayer(5);
  auto* r = row->AddComponent<Row>();
  r->label = "hello";
  r->count = 7;
  r->mode = Mode::Fast;
  r->icon = icon;
  r->owner = outside;
  // One entry inside the tree and one outside, so remapping has to be decided per element, not for
  // the list as a whole.
  r->parts = {icon->transform(), outside->transform()};
  r->weights = {0.5f, 2.0f};
  r->notSerialized = 99;

  GameObject* copy = Object::Instantiate(row, row->transform()->parent(), false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "RowTemplate(Clone)");
  EXPECT_FALSE(copy->activeSelf());
  auto* rc = copy->GetComponent<Row>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->awakes, 0) << "an inactive copy does not wake";
  EXPECT_EQ(rc->label, "hello");
  EXPECT_EQ(rc->count, 7);
  EXPECT_EQ(rc->mode, Mode::Fast);
  EXPECT_EQ(rc->notSerialized, 0) << "fields outside Reflect are not copied";
  GameObject* iconCopy = copy->transform()->Find("Icon")->gameObject();
  EXPECT_EQ(rc->icon.Get(), iconCopy);
  EXPECT_EQ(iconCopy->tag(), "Finish");
  EXPECT_EQ(iconCopy->layer(), 5);
  EXPECT_EQ(rc->owner.Get(), outside);
  ASSERT_EQ(rc->parts.size(), 2u);
  EXPECT_EQ(rc->parts[0].Get(), iconCopy->transform());
  EXPECT_EQ(rc->parts[1].Get(), outside->transform());
  EXPECT_EQ(rc->weights, (std::vector<float>{0.5f, 2.0f}));
  copy->SetActive(true);
  EXPECT_EQ(rc->awakes, 1);
  EXPECT_EQ(r->awakes, 0) << "the template stays asleep";
}

TEST_F(CloneTest, CloneOfACloneRemapsAgainstTheNewCopy) {
  GameObject* a = GameObject::Create("A");
  GameObject* child = GameObject::Create("Child", a->transform());
  a->AddComponent<Row>()->icon = child;
  GameObject* b = Object::Instantiate(a);
  GameObject* c = Object::Instantiate(b);
  EXPECT_EQ(c->name(), "A(Clone)(Clone)");
  // Holds only if b's icon was already b's own child: had it still pointed at a's Child, that
  // would lie outside b and be kept in c.
  EXPECT_EQ(c->GetComponent<Row>()->icon.Get(), c->transform()->Find("Child")->gameObject());
  // b has itself woken once by now, so a copied counter would read 2 here.
  EXPECT_EQ(c->GetComponent<Row>()->awakes, 1);
}

TEST_F(CloneTest, PrefabTemplatesAreBuiltOnceAndNeverRun) {
  int builds = 0;
  Resources::RegisterPrefab("Prefabs/Test/Row", [&] {
    ++builds;
    auto root = GameObject::CreateTemplate("Row");
    root->AddComponent<Row>()->label = "from prefab";
    GameObject::Create("Icon", root->transform());
    return root;
  });
  GameObject* tpl = Resources::LoadPrefab("Prefabs/Test/Row");
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(Resources::LoadPrefab("Prefabs/Test/Row"), tpl);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(tpl->GetComponent<Row>()->awakes, 0);
  EXPECT_EQ(GameObject::Find("Row"), nullptr) << "templates live outside every scene";

  GameObject* copy = Object::Instantiate(tpl, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(copy->GetComponent<Row>()->awakes, 1);
  EXPECT_EQ(copy->GetComponent<Row>()->label, "from prefab");
  EXPECT_NEAR(copy->transform()->position().y, 2.0f, 1e-5f);
  EXPECT_NE(GameObject::Find("Row(Clone)"), nullptr);
  // Runs some frames, so that a template picked up by the frame loop would show as a wake-up.
  Step(3);
  EXPECT_EQ(tpl->GetComponent<Row>()->awakes, 0);
  EXPECT_EQ(Resources::LoadPrefab("Prefabs/Test/Missing"), nullptr);
}

TEST_F(CloneTest, InstantiateUnderParentKeepsLocalOrWorldPlacement) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  GameObject* tpl = GameObject::Create("T");
  tpl->transform()->SetPosition(Vector3(1, 0, 0));
  GameObject* local = Object::Instantiate(tpl, parent->transform(), false);
  // Local x 1 is kept under the parent at 10, giving world 11; with true below, world 1 is kept,
  // so local x becomes -9.
  EXPECT_NEAR(local->transform()->position().x, 11.0f, 1e-5f);
  GameObject* world = Object::Instantiate(tpl, parent->transform(), true);
  EXPECT_NEAR(world->transform()->position().x, 1.0f, 1e-5f);
}

}  // namespace

namespace {

// Values that come out wrong if the sign is mishandled: 250 read as a signed byte is -6,
// 4000000000 read as a signed 32-bit integer is -294967296, and -3 read as an unsigned byte is
// 253.
struct Widths final : engine::MonoBehaviour {
  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("i8", i8);
    r.Field("u8", u8);
    r.Field("i32", i32);
    r.Field("u32", u32);
  }
  int8_t i8 = -3;
  uint8_t u8 = 250;
  int32_t i32 = -2;
  uint32_t u32 = 4000000000u;
};

TEST(ReflectTest, IntegersReadBackWithTheirSign) {
  Widths w;
  engine::FieldCollector c;
  w.Reflect(c);
  // Signed 64-bit, since no 32-bit type holds both -3 and 4000000000.
  std::map<std::string, int64_t> got;
  for (auto& f : c.fields) {
    if (f.ref.kind == engine::FieldKind::Int) got[f.name] = f.ref.GetInt();
  }
  EXPECT_EQ(got["i8"], -3);
  EXPECT_EQ(got["u8"], 250);
  EXPECT_EQ(got["i32"], -2);
  EXPECT_EQ(got["u32"], 4000000000);
}

}  // namespace

namespace {

class TemplateGuardTest : public SceneTest {};

TEST_F(TemplateGuardTest, DestroyingAPrefabTemplateIsRefused) {
  engine::Resources::RegisterPrefab("Prefabs/Test/Guarded", [] {
    auto root = engine::GameObject::CreateTemplate("Guarded");
    engine::GameObject::Create("Part", root->transform());
    return root;
  });
  engine::GameObject* tpl = engine::Resources::LoadPrefab("Prefabs/Test/Guarded");
  engine::Object::Destroy(tpl);
  // Destroy takes effect at the end of a frame, so a mark wrongly accepted would show only after
  // this Step.
  Step();
  EXPECT_TRUE(Logged("Destroying the prefab template 'Guarded' is not permitted"));
  engine::GameObject* copy = engine::Object::Instantiate(tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->transform()->Find("Part"), nullptr) << "later copies are whole";
}

}  // namespace
