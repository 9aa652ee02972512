/*
 * Moves `index` back and forth between 0 and 1, reversing at each end, and maps it linearly to a
 * uniform scale; with the default sizes an index of 0.5 gives 0.9.
 */
#include "ui/ButtonSizeChange.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void ButtonSizeChange::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("index", index);
  r.Field("add", add);
  r.Field("speed", speed);
  r.Field("MaxSize", MaxSize);
  r.Field("SmallSize", SmallSize);
}

void ButtonSizeChange::Update() {
  const float d = engine::Time::deltaTime() * speed;
  index += add ? d : -d;
  if (index >= 1) {
    index = 1;
    add = false;
  } else if (index <= 0) {
    index = 0;
    add = true;
  }
  const float s = SmallSize + index * (MaxSize - SmallSize);
  transform()->SetLocalScale(engine::Vector3(s, s, s));
}
