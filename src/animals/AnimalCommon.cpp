#include "animals/AnimalCommon.h"

#include <cctype>

#include "animals/MyBloodUI.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace animals {

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string InfoText(int rowId, const std::string& suffix, int value) {
  const MyEnemyData* row = MyData::GetEnemyDataByID(rowId);
  const std::string name = row != nullptr ? UpperCase(row->englishName) : std::string();
  return name + suffix + std::to_string(value);
}

void DisableBodyColliders(engine::Component* self) {
  // The head collider is a child: a stopped animal takes no head shots either.
  for (auto* capsule : self->gameObject()->GetComponentsInChildren<engine::CapsuleCollider>(true)) {
    capsule->SetEnabled(false);
  }
  for (auto* sphere : self->gameObject()->GetComponentsInChildren<engine::SphereCollider>(true)) {
    sphere->SetEnabled(false);
  }
}

void CloseBar(MyBloodUI* bar) {
  if (bar != nullptr && !bar->IsMarkedForDestroy()) bar->Close();
}

}  // namespace animals
