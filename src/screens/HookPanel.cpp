/*
 * Pages through the animals with two buttons that wrap at both ends. A step moves index, then
 * SetHookItemData fills in the texts and the picture, and Show leaves only the matching display
 * model active. Models are found by comparing their game object name with the row's name, so
 * renaming either one breaks the link. OnEnter resets index but draws nothing.
 */
#include "screens/HookPanel.h"

#include <stdexcept>
#include <string>

#include "data/MyData.h"
#include "data/MyEnemyData.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "screens/ScreenSupport.h"

void HookPanel::Awake() {
  UIBase::Awake();
  if (engine::Button* b = Button_Left.Get()) b->onClick.AddListener([this] { Previous(); });
  if (engine::Button* b = Button_Right.Get()) b->onClick.AddListener([this] { Next(); });
}

void HookPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("Text_Name", Text_Name);
  r.Field("Text_Money", Text_Money);
  r.Field("text_icon", text_icon);
  r.Field("Button_Left", Button_Left);
  r.Field("Button_Right", Button_Right);
  r.Field("DisplayParent", DisplayParent);
  r.Field("target", target);
  r.Field("index", index);
}

void HookPanel::OnEnter() {
  UIBase::OnEnter();
  index = 0;
}

void HookPanel::Previous() {
  screens::PlayClick();
  const int count = MyData::EnemyMaxCount();
  // Leaves before index is touched; with no animals the wrap below would set it to -1.
  if (count <= 0) return;
  // The index doubles as the animal id, so ids have to run from 0 to count - 1. With 5 animals,
  // going back from 0 gives -1 and wraps to 4.
  if (--index < 0) index = count - 1;
  SetHookItemData(index);
  Show(index);
}

void HookPanel::Next() {
  screens::PlayClick();
  const int count = MyData::EnemyMaxCount();
  if (count <= 0) return;
  if (++index > count - 1) index = 0;
  SetHookItemData(index);
  Show(index);
}

void HookPanel::SetHookItemData(int x) {
  const MyEnemyData* row = MyData::GetEnemyDataByID(x);
  if (!row) {
    engine::Log::Error("Animal book: no animal with id {}", x);
    return;
  }
  if (engine::Text* t = Text_Name.Get()) {
    t->fontSize = 60;
    t->SetText(row->englishName);
  }
  const std::string money = std::to_string(row->money);
  // Text and coin move apart evenly as the number grows. "1500" has 4 characters: (4 * 39.6 + 98)
  // * 0.5 = 128.2, so the text sits at x 128.2 and the coin at -128.2.
  const float a = MoneyOffset(static_cast<int>(money.size()));
  if (engine::Text* t = Text_Money.Get()) {
    t->SetText(money);
    if (auto* rt = t->GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(engine::Vector2(a, -370));
  }
  if (engine::RectTransform* icon = text_icon.Get()) icon->SetAnchoredPosition(engine::Vector2(-a, -370));
  engine::RawImage* picture = target.Get();
  // GetTextrue reports a missing picture by throwing. Catching it here keeps the name and money
  // already set and lets Previous and Next go on to Show.
  try {
    engine::Object* texture = GetTextrue(x);
    if (picture) {
      picture->SetTexture(texture);
      picture->gameObject()->SetActive(true);
    }
  } catch (const std::exception& e) {
    engine::Log::Error("{}", e.what());
    // The book shows nothing for that animal rather than the previous one.
    if (picture) picture->gameObject()->SetActive(false);
  }
}

engine::Object* HookPanel::GetTextrue(int id) {
  const MyEnemyData* row = MyData::GetEnemyDataByID(id);
  if (!row) throw std::runtime_error("找不到" + std::to_string(id) + "的book投影");
  if (engine::Transform* parent = DisplayParent.Get()) {
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* model = parent->GetChild(i);
      if (model->gameObject()->name() != row->name) continue;
      // Paging calls this before Show activates the model, so the model may still be inactive
      // here. A namesake without a camera or target texture does not end the search; the later
      // children are tried too.
      if (auto* cam = model->gameObject()->GetComponentInChildren<engine::Camera>(true)) {
        if (engine::Object* texture = cam->targetTexture()) return texture;
      }
    }
  }
  throw std::runtime_error("找不到" + row->chineseName + "的book投影");
}

void HookPanel::Show(int x) {
  const MyEnemyData* row = MyData::GetEnemyDataByID(x);
  engine::Transform* parent = DisplayParent.Get();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::GameObject* model = parent->GetChild(i)->gameObject();
    // An unknown id gives no row, which makes the condition false for every child and hides them
    // all.
    model->SetActive(row && model->name() == row->name);
  }
}

void HookPanel::CloseAll() {
  if (engine::Transform* parent = DisplayParent.Get()) {
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
  }
}
