/*
 * Registers the marker's two fields by name after the base component's.
 */
#include "animals/TaskController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

void TaskController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("panel", panel);
  r.Field("show", show);
}
