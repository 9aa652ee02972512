/*
 * Shows how many levels remain until the next scene, refreshed on each enable, and slides the
 * label sideways around the position saved in Awake.
 */
#include "screens/ShowNextScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "profile/SaveData.h"

void ShowNextScene::Awake() {
  startv3 = transform()->localPosition();
  haveStart_ = true;
}

void ShowNextScene::OnEnable() { Refresh(); }

void ShowNextScene::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("showtex", showtex);
  r.Field("addtime", addtime);
  r.Field("isadd", isadd);
  r.Field("startv3", startv3);
}

// The result runs from 5 down to 1, never 0: 3 completed gives 2, 5 gives 5. The second modulo
// keeps a negative count in range, so -1 gives 1.
std::string ShowNextScene::LabelFor(int completeLevel) {
  // The scene cycle moves on every five levels.
  const int left = 5 - ((completeLevel % 5) + 5) % 5;
  return std::to_string(left) + " Level To Next Scene";
}

void ShowNextScene::Refresh() {
  if (engine::Text* t = showtex.Get()) t->SetText(LabelFor(SaveData::Instance().CompleteLevel));
}

void ShowNextScene::Update() {
  if (!haveStart_) return;
  const float dt = engine::Time::deltaTime();
  if (isadd) {
    addtime += dt;
    // Clamping stops a long frame from overshooting: 0.9 plus 0.3 becomes 1, then the direction
    // flips.
    if (addtime >= 1) addtime = 1, isadd = false;
  } else {
    addtime -= dt;
    if (addtime <= 0) addtime = 0, isadd = true;
  }
  transform()->SetLocalPosition(startv3 + engine::Vector3(addtime, 0, 0));
}
