/*
 * Registers handlers that check a request's JSON and feed the matching pointer, key or text event
 * to the engine's InputSystem. Touch and type reply at once, as do key down and key up. Drag and
 * key press spread their events over several frames: they return a callback through Result::Later,
 * which yields an empty optional until the last event is fed and then the reply.
 */
#include "app/InputCommands.h"

#include <map>
#include <memory>

#include "app/Automation.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

namespace automation {
namespace {

using engine::KeyCode;

// Letters and digits map through their character codes, which relies on KeyCode using the same
// values; upper case is folded, so "A" and "a" give the same key. Longer names must match the
// table's case exactly.
std::optional<KeyCode> KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 'a');
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
  }
  static const std::map<std::string, KeyCode> named = {
      {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},       {"Enter", KeyCode::Return},
      {"Backspace", KeyCode::Backspace}, {"Space", KeyCode::Space},         {"Tab", KeyCode::Tab},
      {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
      {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"LeftShift", KeyCode::LeftShift},
      {"LeftControl", KeyCode::LeftControl}, {"LeftAlt", KeyCode::LeftAlt},
  };
  if (auto it = named.find(name); it != named.end()) return it->second;
  if (name.size() >= 2 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    // F1 to F12 must be consecutive in KeyCode: "F5" gives n = 5 and so F1 + 4. "F13" is out of
    // range, and "Fx" parses as 0, so both are unknown keys. A lone "F" was already taken as the
    // letter.
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return std::nullopt;
}

// Writes out only when the value is an array of exactly two numbers, so a failed read leaves the
// caller's point alone.
bool ReadPoint(const Json& args, const char* key, engine::Vector2& out) {
  if (!args.contains(key)) return false;
  const Json& v = args[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = engine::Vector2(v[0].get<float>(), v[1].get<float>());
  return true;
}

engine::InputSystem& Feed() { return engine::Engine::Current().GetOrAddSubsystem<engine::InputSystem>(); }

}  // namespace

void RegisterInputCommands(Automation& a) {
  // {"phase": "down"|"move"|"up"|"cancel", "at": [x, y], "pointer": 0}; screen pixels from the
  // bottom-left. The event reaches the game at the next frame's input step.
  a.Register("touch", [](const Json& args) {
    const std::string phase = args.value("phase", std::string());
    const int pointer = args.value("pointer", 0);
    if (pointer < 0 || pointer >= engine::InputSystem::kMaxPointers) {
      return Result::Fail("badRequest", "pointer out of range");
    }
    engine::Vector2 at;
    // A cancel needs no position. For the other phases the point is checked before the phase name,
    // so an unknown phase without "at" gets the error about the point.
    if (phase != "cancel" && !ReadPoint(args, "at", at)) return Result::Fail("badRequest", "touch needs \"at\": [x, y]");
    if (phase == "down") {
      Feed().PointerDown(at, pointer);
    } else if (phase == "move") {
      Feed().PointerMove(at, pointer);
    } else if (phase == "up") {
      Feed().PointerUp(at, pointer);
    } else if (phase == "cancel") {
      Feed().PointerCancel(pointer);
    } else {
      return Result::Fail("badRequest", "phase must be down, move, up or cancel");
    }
    return Result::Ok();
  });

  // {"from": [x, y], "to": [x, y], "frames": n}: down, n moves along the line, up; the reply comes
  // when the pointer is up.
  a.Register("drag", [](const Json& args) {
    engine::Vector2 from, to;
    if (!ReadPoint(args, "from", from) || !ReadPoint(args, "to", to)) {
      return Result::Fail("badRequest", "drag needs \"from\" and \"to\": [x, y]");
    }
    const int frames = args.value("frames", 10);
    // The lower bound also keeps the division by frames below away from zero.
    if (frames < 1 || frames > 100000) return Result::Fail("badRequest", "\"frames\" must be 1 or more");
    Feed().PointerDown(from, 0);
    // The callback is not mutable and must remember its progress between calls, so the counter
    // sits behind a shared pointer.
    auto step = std::make_shared<int>(0);
    return Result::Later([step, frames, from, to]() -> std::optional<Result> {
      ++*step;
      // With frames = 4 and x going from 0 to 100, the calls move to 25, 50 and 75, and the fourth
      // releases at 100. With frames = 1 the first call releases without any move.
      const float t = static_cast<float>(*step) / static_cast<float>(frames);
      const engine::Vector2 at = from + (to - from) * (t > 1 ? 1.0f : t);
      if (*step < frames) {
        Feed().PointerMove(at, 0);
        return std::nullopt;
      }
      Feed().PointerUp(to, 0);
      return Result::Ok(Json{{"frames", frames}});
    });
  });

  // {"key": "Escape", "action": "press"|"down"|"up"}; a press is down now and up a frame later.
  a.Register("key", [](const Json& args) {
    const std::string name = args.value("key", std::string());
    const auto key = KeyFromName(name);
    if (!key) return Result::Fail("badRequest", "unknown key '" + name + "'");
    const std::string action = args.value("action", std::string("press"));
    if (action == "down") {
      Feed().KeyDown(*key);
    } else if (action == "up") {
      Feed().KeyUp(*key);
    } else if (action == "press") {
      Feed().KeyDown(*key);
      const KeyCode k = *key;
      auto once = std::make_shared<bool>(false);
      // The first call feeds the release and gives no result; the second replies, so the reply
      // comes only after the key-up has been fed.
      return Result::Later([k, once]() -> std::optional<Result> {
        if (*once) return Result::Ok();
        *once = true;
        Feed().KeyUp(k);
        return std::nullopt;
      });
    } else {
      return Result::Fail("badRequest", "action must be press, down or up");
    }
    return Result::Ok();
  });

  // {"text": "..."}: typed text, as an input method would deliver it to the focused field.
  a.Register("type", [](const Json& args) {
    if (!args.contains("text") || !args["text"].is_string()) return Result::Fail("badRequest", "type needs a \"text\"");
    Feed().Text(args["text"].get<std::string>());
    return Result::Ok();
  });
}

}  // namespace automation
