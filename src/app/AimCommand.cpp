/*
 * Registers the "aim" automation command, which turns the player's view towards an object or a
 * point. The handler checks the arguments, reduces either form to one world point, and asks the
 * current CameraControl to look there. Failures come back as a code with a message; success
 * reports the yaw, the pitch and the point used.
 */
#include "app/AimCommand.h"

#include <string>

#include "app/Automation.h"
#include "app/ObjectPaths.h"
#include "battle/GameManager.h"
#include "battle/ILookControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "weapons/CameraControl.h"

namespace automation {
namespace {

// The collider a shot at `go` should take: its "head" when it has one, else its own, else the
// first one below it.
engine::Collider* AimCollider(engine::GameObject* go) {
  // The whole search for an enabled "head" comes first, so a head deep in the hierarchy wins over
  // a collider on the object itself. Disabled colliders are skipped at each stage, and null means
  // none was left.
  for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(false)) {
    if (c->enabled() && c->gameObject()->name() == "head") return c;
  }
  if (auto* own = go->GetComponent<engine::Collider>(); own && own->enabled()) return own;
  for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(false)) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace

void RegisterAimCommand(Automation& a) {
  // {"path": "<object>"} or {"point": [x, y, z]}.
  a.Register("aim", [](const Json& args) {
    engine::Vector3 point;
    Json target;
    // When both keys are present, "path" wins and "point" is not read.
    if (args.contains("path")) {
      // The type is tested first because get would throw on a value that is not text.
      if (!args["path"].is_string()) return Result::Fail("badRequest", "\"path\" must be a text");
      const std::string path = args["path"].get<std::string>();
      engine::GameObject* go = Resolve(path);
      if (!go || !go->activeInHierarchy()) return Result::Fail("objectNotFound", "no active object at '" + path + "'");
      engine::Collider* c = AimCollider(go);
      if (!c) return Result::Fail("objectNotFound", "'" + path + "' has no collider to aim at");
      // Aims at the middle of the collider's bounds, not at the object's origin, which may lie
      // elsewhere.
      point = c->bounds().center;
      target = Json{{"collider", PathOf(c->gameObject())}};
    } else if (args.contains("point")) {
      const Json& p = args["point"];
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
        return Result::Fail("badRequest", "\"point\" must be [x, y, z]");
      }
      point = engine::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    } else {
      return Result::Fail("badRequest", "aim needs \"path\" or \"point\"");
    }
    GameManager* gm = GameManager::Instance();
    // The cast gives null for a null pointer as well as for another kind of look control, so one
    // test below covers these cases and a missing manager.
    auto* look = gm ? dynamic_cast<CameraControl*>(gm->LookControl()) : nullptr;
    if (!look) return Result::Fail("noWeapon", "there is no weapon to aim");
    float yaw = 0, pitch = 0;
    std::string why;
    if (!look->LookAtPoint(point, yaw, pitch, why)) return Result::Fail("outOfLimits", why);
    Json data{{"yaw", yaw}, {"pitch", pitch}, {"point", Json::array({point.x, point.y, point.z})}};
    // `target` stays null for the "point" form, so the answer names a collider just when a path
    // was given.
    if (!target.is_null()) data.update(target);
    return Result::Ok(data);
  });
}

}  // namespace automation
