/*
 * Deactivates its own game object when ShowEnd is called.
 */
#include "ui/ShowAddMoney.h"

#include "engine/core/Reflect.h"

void ShowAddMoney::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("shop", shop);
}

void ShowAddMoney::ShowEnd() { gameObject()->SetActive(false); }
