// The frame's canvas pass visits only elements that changed and what lies under a rectangle
// that changed. Whatever changed, it must leave every element where a full pass would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

using uitest::UiTest;

struct Tree {
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;   // stretched over the canvas with a margin
  RectTransform* column = nullptr;  // left third of the panel
  RectTransform* badge = nullptr;   // top-right corner of the column
  RectTransform* other = nullptr;   // a second panel, half the size of the canvas
  std::vector<RectTransform*> all;
};

struct PassCase {
  const char* name;
  std::function<void(Tree&)> change;
};

class ChangedRectPassTest : public UiTest, public ::testing::WithParamInterface<PassCase> {
 public:
  // For the cases' changes.
  static RectTransform* AddRect(const std::string& name, Transform* parent) {
    return MakeRect(name, parent, {0, 0}, {1, 1}, {0, 0}, {3, 3}, {0, 0});
  }

 protected:
  Tree Build() {
    Tree t;
    t.canvas = MakeCanvas();
    Transform* root = t.canvas->transform();
    t.panel = MakeRect("panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    t.column = MakeRect("column", t.panel, {0, 0}, {0.33f, 1}, {0, 0}, {10, 0}, {0, -20});
    t.badge = MakeRect("badge", t.column, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 30});
    t.other = MakeRect("other", root, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    t.all = {t.panel, t.column, t.badge, t.other};
    for (int i = 0; i < 3; ++i)
      t.all.push_back(
          MakeRect("row" + std::to_string(i), t.column, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40.0f * i}, {0, 40}));
    return t;
  }
  static std::vector<Vector3> Places(const Tree& t) {
    std::vector<Vector3> out;
    for (const RectTransform* rt : t.all) out.push_back(rt->localPosition());
    return out;
  }
};

TEST_P(ChangedRectPassTest, LeavesEveryElementWhereAFullPassWould) {
  Tree t = Build();
  Step(2);  // everything synced and seen once
  const std::vector<Vector3> before = Places(t);
  GetParam().change(t);
  Step();
  const std::vector<Vector3> afterPass = Places(t);
  static_cast<RectTransform*>(t.canvas->transform())->ForceUpdateRectTransforms();
  EXPECT_EQ(afterPass, Places(t));
  EXPECT_NE(afterPass, before) << "the change should have moved something";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedRectPassTest,
    ::testing::Values(
        PassCase{"ScreenResize", [](Tree&) { Screen::SetSize(1600, 1200); }},
        // A layout sizes elements with propagation held: nothing below is synced at once.
        PassCase{"HeldParentResize",
                 [](Tree& t) {
                   RectTransform::HoldPropagation(true);
                   t.panel->SetSizeDelta(Vector2(-400, -200));
                   RectTransform::HoldPropagation(false);
                 }},
        PassCase{"MovedThroughTheTransform",
                 [](Tree& t) { t.badge->SetLocalPosition(t.badge->localPosition() + Vector3(7, 3, 0)); }},
        PassCase{"ReparentedKeepingAnchoredPosition", [](Tree& t) { t.badge->SetParent(t.other, false); }},
        PassCase{"WrittenThroughReflection",
                 [](Tree& t) {
                   FieldCollector fields;
                   t.column->Reflect(fields);
                   for (const CollectedField& f : fields.fields) {
                     if (f.name == "sizeDelta") *static_cast<Vector2*>(f.ref.ptr) = Vector2(50, -100);
                   }
                 }},
        PassCase{"ElementAddedUnderACleanParent",
                 [](Tree& t) {
                   t.all.push_back(ChangedRectPassTest::AddRect("late", t.badge));
                   // Only the newcomer is new: move it so the pass has to place it.
                   t.all.back()->SetLocalPosition(Vector3(500, 500, 0));
                 }}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
