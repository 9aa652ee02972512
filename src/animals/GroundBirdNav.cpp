/*
 * Registers three fields by name after the base component's own; none of them drives movement.
 */
#include "animals/GroundBirdNav.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

void GroundBirdNav::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("lookobj", lookobj);
  r.Field("speed", speed);
  r.Field("remainingDistance", remainingDistance);
}
