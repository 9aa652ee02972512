/*
 * Turns reflected engine fields into JSON and back by switching on the field's kind and casting
 * its untyped pointer to the matching type, so kind and real type must agree. References go out
 * through RefToJson and come back through Resolve and the field's own accepts test. Lists recurse
 * element by element in both directions. Writing returns an error text, or an empty optional on
 * success; outside lists, a rejected value leaves the field as it was.
 */
#include "app/FieldJson.h"

#include "app/ObjectPaths.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace automation {

using engine::FieldKind;
using engine::FieldRef;
using nlohmann::json;

namespace {

// A component yields its owner's path, with its own type name under "component". An object that is
// neither component nor game object gets just id and name.
json RefToJson(engine::Object* o) {
  if (!o) return nullptr;
  engine::GameObject* go = dynamic_cast<engine::GameObject*>(o);
  if (!go) {
    if (auto* c = dynamic_cast<engine::Component*>(o)) go = c->gameObject();
  }
  json j{{"id", o->GetInstanceID()}, {"name", o->name()}};
  if (go) j["path"] = PathOf(go);
  if (auto* c = dynamic_cast<engine::Component*>(o)) j["component"] = c->TypeName();
  return j;
}

// Reads n numbers from an array of exactly that length or from named members; n must not exceed 4,
// the length of the key tables. On false, out may already be partly filled: [1, "a", 3] has stored
// the 1. Callers therefore read into a local array first.
bool ReadFloats(const json& v, float* out, size_t n) {
  if (v.is_array() && v.size() == n) {
    for (size_t i = 0; i < n; ++i) {
      if (!v[i].is_number()) return false;
      out[i] = v[i].get<float>();
    }
    return true;
  }
  static const char* keys[] = {"x", "y", "z", "w"};
  static const char* colorKeys[] = {"r", "g", "b", "a"};
  if (v.is_object()) {
    for (size_t i = 0; i < n; ++i) {
      const char* k = v.contains(keys[i]) ? keys[i] : colorKeys[i];
      if (!v.contains(k) || !v[k].is_number()) return false;
      out[i] = v[k].get<float>();
    }
    return true;
  }
  return false;
}

}  // namespace

json FieldToJson(const FieldRef& f) {
  switch (f.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(f.ptr);
    case FieldKind::Int:
    case FieldKind::Int64: return f.GetInt();
    case FieldKind::Float: return *static_cast<float*>(f.ptr);
    case FieldKind::Double: return *static_cast<double*>(f.ptr);
    case FieldKind::String: return *static_cast<std::string*>(f.ptr);
    case FieldKind::Vector2: {
      auto& v = *static_cast<engine::Vector2*>(f.ptr);
      return json::array({v.x, v.y});
    }
    case FieldKind::Vector3: {
      auto& v = *static_cast<engine::Vector3*>(f.ptr);
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Quaternion: {
      auto& q = *static_cast<engine::Quaternion*>(f.ptr);
      const engine::Vector3 e = q.eulerAngles();
      return json{{"euler", json::array({e.x, e.y, e.z})}, {"xyzw", json::array({q.x, q.y, q.z, q.w})}};
    }
    case FieldKind::Color: {
      auto& c = *static_cast<engine::Color*>(f.ptr);
      return json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
    }
    case FieldKind::Handle: return RefToJson(f.handle().GetObject());
    case FieldKind::List: {
      json arr = json::array();
      const size_t n = f.listSize(f.ptr);
      for (size_t i = 0; i < n; ++i) arr.push_back(FieldToJson(f.listElement(f.ptr, i)));
      return arr;
    }
  }
  return nullptr;
}

std::optional<std::string> FieldFromJson(const FieldRef& f, const json& v) {
  switch (f.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return "expected true or false";
      *static_cast<bool*>(f.ptr) = v.get<bool>();
      return std::nullopt;
    case FieldKind::Int:
    case FieldKind::Int64: {
      if (!v.is_number_integer()) return "expected an integer";
      // A value above INT64_MAX would turn negative in the conversion below and could then pass as
      // a valid signed number.
      if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return "integer out of range";
      const int64_t x = v.get<int64_t>();
      // Narrow fields get their range from their width: a signed byte has bits = 8, lo = -128, hi
      // = 127, an unsigned one 0 to 255. Eight-byte fields stay out because shifting by 64 is
      // undefined; there only a negative value for an unsigned field is left to refuse.
      if (f.intSize < 8) {
        const int bits = f.intSize * 8;
        const int64_t lo = f.intSigned ? -(int64_t{1} << (bits - 1)) : 0;
        const int64_t hi = f.intSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
        if (x < lo || x > hi) return "integer out of range";
      } else if (!f.intSigned && x < 0) {
        return "integer out of range";
      }
      f.SetInt(x);
      return std::nullopt;
    }
    case FieldKind::Float:
      if (!v.is_number()) return "expected a number";
      *static_cast<float*>(f.ptr) = v.get<float>();
      return std::nullopt;
    case FieldKind::Double:
      if (!v.is_number()) return "expected a number";
      *static_cast<double*>(f.ptr) = v.get<double>();
      return std::nullopt;
    case FieldKind::String:
      if (!v.is_string()) return "expected a text";
      *static_cast<std::string*>(f.ptr) = v.get<std::string>();
      return std::nullopt;
    case FieldKind::Vector2: {
      float a[2];
      if (!ReadFloats(v, a, 2)) return "expected [x, y]";
      *static_cast<engine::Vector2*>(f.ptr) = engine::Vector2(a[0], a[1]);
      return std::nullopt;
    }
    case FieldKind::Vector3: {
      float a[3];
      if (!ReadFloats(v, a, 3)) return "expected [x, y, z]";
      *static_cast<engine::Vector3*>(f.ptr) = engine::Vector3(a[0], a[1], a[2]);
      return std::nullopt;
    }
    case FieldKind::Quaternion: {
      float a[3];
      // Takes the object FieldToJson makes or bare angles. Its "xyzw" member is not read, so
      // changing that alone has no effect.
      const json& e = v.is_object() && v.contains("euler") ? v["euler"] : v;
      if (!ReadFloats(e, a, 3)) return "expected Euler angles [x, y, z]";
      *static_cast<engine::Quaternion*>(f.ptr) = engine::Quaternion::Euler(a[0], a[1], a[2]);
      return std::nullopt;
    }
    case FieldKind::Color: {
      // Alpha starts at 1 for colours given without it: with [0.2, 0.4, 0.6] the four-number read
      // fails, the three-number read fills the first three, and a[3] stays 1.
      float a[4] = {0, 0, 0, 1};
      if (!ReadFloats(v, a, 4) && !ReadFloats(v, a, 3)) return "expected {r, g, b, a} or [r, g, b, a]";
      *static_cast<engine::Color*>(f.ptr) = engine::Color(a[0], a[1], a[2], a[3]);
      return std::nullopt;
    }
    case FieldKind::Handle: {
      if (v.is_null()) {
        f.handle().Reset();
        return std::nullopt;
      }
      // Members other than "path", such as "id", are not looked at. Any other shape becomes an
      // empty string, for which Resolve finds nothing.
      const std::string path = v.is_string() ? v.get<std::string>()
                               : v.is_object() && v.contains("path") && v["path"].is_string()
                                   ? v["path"].get<std::string>()
                                   : std::string();
      engine::GameObject* go = Resolve(path);
      if (!go) return "no object at '" + path + "'";
      // A path names a game object, but the field may want a component: the object itself is tried
      // first, then its components in order, and the first one accepted wins.
      engine::Object* target = go;
      if (!f.accepts(target)) {
        target = nullptr;
        for (const auto& c : go->components()) {
          if (f.accepts(c.get())) {
            target = c.get();
            break;
          }
        }
      }
      if (!target) return "the object at '" + path + "' has nothing of the field's type";
      f.handle() = engine::HandleBase(target);
      return std::nullopt;
    }
    case FieldKind::List: {
      if (!v.is_array()) return "expected an array";
      const size_t old = f.listSize(f.ptr);
      f.listResize(f.ptr, v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        if (auto err = FieldFromJson(f.listElement(f.ptr, i), v[i])) {
          if (v.size() != old) f.listResize(f.ptr, old);
          // Nested failures stack their prefixes, as in "element 2: element 0: expected an
          // integer".
          return "element " + std::to_string(i) + ": " + *err;
        }
      }
      return std::nullopt;
    }
  }
  return "unsupported field";
}

}  // namespace automation
