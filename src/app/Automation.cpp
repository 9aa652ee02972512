/*
 * Runs requests that arrive as JSON lines against the live game and writes a JSON reply line for
 * each non-blank one. Input threads put lines in a bounded queue; once per frame OnAutomation
 * either polls the command in progress or takes one line, which Handle parses and passes to the
 * handler registered under its "cmd". A handler returns data, an error or a continuation; a
 * continuation is parked in pending_ and holds back the queue until it yields a result. The queue,
 * its byte count and the three flags change only under mutex_, and every waiter shares cv_.
 * Commands name objects by path and look them up afresh on each call, so no object pointer is kept
 * between frames.
 */
#include "app/Automation.h"

#include <cmath>
#include <functional>

#include "BuildSettings.h"
#include "app/FieldJson.h"
#include "app/ObjectPaths.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"

namespace automation {

using engine::GameObject;

namespace {

// The timeScale error text spells this bound out as 100, so the two must change together.
constexpr double kMaxTimeScale = 100;

Json Vec(const engine::Vector3& v) { return Json::array({v.x, v.y, v.z}); }

// Components already marked for destruction are left out, so find's "component" filter does not
// match an object through one of them.
std::vector<std::string> ComponentNames(const GameObject& go) {
  std::vector<std::string> names;
  for (const auto& c : go.components()) {
    if (!c->IsMarkedForDestroy()) names.push_back(c->TypeName());
  }
  return names;
}

// The named field of a component, through its Reflect description.
const engine::CollectedField* FindField(const engine::FieldCollector& fields, const std::string& name) {
  // The first field of that name wins. The returned pointer points into the collector, so it is
  // valid only while the caller's FieldCollector lives.
  for (const auto& f : fields.fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// An integer argument within [lo, hi], or the fallback when absent; nullopt when present but not
// such an integer.
std::optional<int> IntArg(const Json& args, const char* key, int fallback, int lo, int hi) {
  // The fallback is returned without a range check. The presence test has to come first, because
  // operator[] on a const Json requires the key to exist.
  if (!args.contains(key)) return fallback;
  const Json& v = args[key];
  // A number written as 5.0 is parsed as a float and is refused here, whole or not.
  if (!v.is_number_integer()) return std::nullopt;
  // The range is tested in 64 bits: 4294967297 is refused instead of being narrowed to 1 and
  // accepted.
  const int64_t x = v.get<int64_t>();
  if (x < lo || x > hi) return std::nullopt;
  return static_cast<int>(x);
}

// Writes `out` only when all three elements are numbers. Set relies on this to try the same vector
// in one branch after another.
bool ReadVec3(const Json& v, engine::Vector3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (const auto& e : v) {
    if (!e.is_number()) return false;
  }
  out = engine::Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  return true;
}

}  // namespace

// The built-in commands are registered first, so a later Register with the same name replaces one
// of them.
Automation::Automation(std::ostream& out, Limits limits) : out_(out), limits_(limits) { RegisterBuiltins(); }

bool Automation::Feed(std::string line) {
  {
    std::unique_lock lock(mutex_);
    // An empty queue takes any line, so one long line cannot wait for ever.
    cv_.wait(lock, [&] {
      // closed_ comes first so that a waiting producer can leave even when the queue is still
      // full. With the default limits and 7.5 MiB queued, a line of 1 MiB waits, since 8.5 exceeds
      // 8; once the queue is empty it would go in whatever its size.
      return closed_ || queue_.empty() ||
             (queue_.size() < limits_.maxQueuedLines && queuedBytes_ + line.size() <= limits_.maxQueuedBytes);
    });
    if (closed_) return false;
    // The size is counted before the move, after which the line's length is no longer known.
    queuedBytes_ += line.size();
    queue_.push_back(std::move(line));
  }
  // Feed and WaitForWork wait on the same condition variable for different things, so notify_one
  // could wake the wrong one.
  cv_.notify_all();
  return true;
}

void Automation::EndOfInput() {
  {
    std::lock_guard lock(mutex_);
    // Lines already queued still run; this flag only ends the waiting in WaitForWork and shows in
    // InputEnded.
    inputEnded_ = true;
  }
  cv_.notify_all();
}

void Automation::Close() {
  {
    std::lock_guard lock(mutex_);
    // The queue is kept, so lines accepted before the close are still handled, unlike after
    // RequestQuit.
    closed_ = true;
  }
  cv_.notify_all();
}

bool Automation::WaitForWork(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The result is the condition itself, so false means the time passed with nothing to do. A
  // parked command counts as work because its continuation must be called every frame. The end of
  // input and a quit are never reset, so after either of them this returns at once.
  return cv_.wait_for(lock, timeout, [&] { return pending_ || !queue_.empty() || inputEnded_ || quitRequested_; });
}

bool Automation::Busy() const {
  std::lock_guard lock(mutex_);
  return pending_ || !queue_.empty();
}

bool Automation::InputEnded() const {
  std::lock_guard lock(mutex_);
  return inputEnded_;
}

bool Automation::QuitRequested() const {
  std::lock_guard lock(mutex_);
  return quitRequested_;
}

// Runs from inside a handler, which is possible because OnAutomation has released mutex_ before it
// calls Handle. The lines dropped here get no reply, whereas Abandon answers each one.
void Automation::RequestQuit() {
  {
    std::lock_guard lock(mutex_);
    quitRequested_ = true;
    closed_ = true;
    // Nothing sent after the quit runs.
    queue_.clear();
    queuedBytes_ = 0;
  }
  cv_.notify_all();
}

// Answers the command in progress first and then the queued lines in their order. It does not set
// closed_, so a Feed that was waiting for room can still add its line afterwards; call Close first
// when no more may come.
void Automation::Abandon(const std::string& code, const std::string& message) {
  if (pending_) {
    pending_ = nullptr;
    Reply(pendingId_, Result::Fail(code, message));
  }
  std::deque<std::string> left;
  {
    std::lock_guard lock(mutex_);
    // The lines are swapped out so that the replies are parsed and written without holding the
    // lock.
    left.swap(queue_);
    queuedBytes_ = 0;
  }
  cv_.notify_all();
  for (const std::string& line : left) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Json id = nullptr;
    if (line.size() <= limits_.maxLineBytes) {
      // The line is parsed only to recover its id. A line that is too long, is not JSON or has no
      // id is answered with a null id, as Handle would do for it.
      auto req = engine::Json::ParseOrdered(line);
      if (req.ok() && req->is_object() && req->contains("id")) id = (*req)["id"];
    }
    Reply(id, Result::Fail(code, message));
  }
}

void Automation::Register(const std::string& command, Handler handler) { handlers_[command] = std::move(handler); }

void Automation::AddStateProvider(std::function<void(Json&)> provider) {
  // Providers run in the order they were added, so a later one can overwrite a member set by an
  // earlier one.
  stateProviders_.push_back(std::move(provider));
}

void Automation::SetObjectDescriber(std::function<void(GameObject&, Json&)> describer) {
  describer_ = std::move(describer);
}

void Automation::SetTextOf(std::function<std::optional<std::string>(GameObject&)> textOf) {
  textOf_ = std::move(textOf);
}

// Does one thing per call: polls the parked continuation, or starts one queued line. A command
// that returns a continuation therefore gets its first poll on the next frame, not on the one that
// started it.
void Automation::OnAutomation() {
  // Input the commands feed in is theirs: a recording keeps the requests, not those events.
  const engine::InputSystem::ProtocolFeed feed;
  if (pending_) {
    std::optional<Result> done;
    try {
      done = pending_();
    } catch (const std::exception& e) {
      done = Result::Fail("badRequest", e.what());  // never through the frame
    }
    // No result yet: the command stays parked and the queue is left alone.
    if (!done) return;
    pending_ = nullptr;
    Reply(pendingId_, *done);
    // The next request waits for the next frame even though this command is done.
    return;
  }
  std::string line;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    line = std::move(queue_.front());
    queue_.pop_front();
    // The size is read from the moved-out line, which holds the same text Feed counted, so the
    // total returns to zero when the queue empties.
    queuedBytes_ -= line.size();
  }
  cv_.notify_all();  // a Feed may be waiting for room
  // Recorded before it is handled, so the entry precedes anything the command does.
  engine::Recording::Write("request", nlohmann::json{{"line", line}});
  Handle(line);
}

// Errors found before the line is known to be an object carry a null id; later ones carry the
// request's own. Must not be called while a command is parked, since a second continuation would
// replace pending_ and pendingId_ and the first command would never be answered.
void Automation::Handle(const std::string& line) {
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  // Checked before parsing, so an overlong line costs no parse. A line of exactly maxLineBytes
  // passes.
  if (line.size() > limits_.maxLineBytes) {
    Reply(nullptr, Result::Fail("badRequest", "the line is longer than " + std::to_string(limits_.maxLineBytes) +
                                                  " bytes; it was skipped"));
    return;
  }
  // The depth is bounded while parsing: printing or copying a deeper document would exhaust the stack.
  auto parsed = engine::Json::ParseOrdered(line);
  if (!parsed.ok()) {
    Reply(nullptr, Result::Fail("badRequest", "the line is not JSON: " + parsed.error()));
    return;
  }
  Json req = std::move(parsed).value();
  if (!req.is_object()) {
    Reply(nullptr, Result::Fail("badRequest", "the line is not a JSON object"));
    return;
  }
  // The id is echoed as it came, whatever its JSON type.
  const Json id = req.contains("id") ? req["id"] : Json(nullptr);
  if (!req.contains("cmd") || !req["cmd"].is_string()) {
    Reply(id, Result::Fail("badRequest", "missing \"cmd\""));
    return;
  }
  // Missing "args" becomes an empty object, so handlers can call contains without checking. An
  // explicit null is refused below.
  const Json args = req.contains("args") ? req["args"] : Json::object();
  if (!args.is_object()) {
    Reply(id, Result::Fail("badRequest", "\"args\" must be an object"));
    return;
  }
  auto it = handlers_.find(req["cmd"].get<std::string>());
  if (it == handlers_.end()) {
    Reply(id, Result::Fail("badRequest", "unknown command \"" + req["cmd"].get<std::string>() + "\""));
    return;
  }
  Result r = [&] {
    try {
      return it->second(args);
    } catch (const std::exception& e) {
      // A malformed argument the handler did not expect must not take the game down.
      return Result::Fail("badRequest", e.what());
    }
  }();
  // No reply yet: OnAutomation sends it under the saved id once the continuation gives a result.
  if (r.pending) {
    pendingId_ = id;
    pending_ = std::move(r.pending);
    return;
  }
  Reply(id, r);
}

// Only ok replies carry the frame number, for example {"id":7,"frame":120,"ok":true,"data":{}}.
// Json is an ordered type, so members appear in the order they are set here.
void Automation::Reply(const Json& id, const Result& r) {
  Json reply;
  reply["id"] = id;
  if (r.error) {
    reply["ok"] = false;
    reply["error"] = Json{{"code", r.error->code}, {"message", r.error->message}};
  } else {
    reply["frame"] = engine::Time::frameCount();
    reply["ok"] = true;
    reply["data"] = r.data;
  }
  // Invalid UTF-8, such as in an object's name, is replaced instead of making dump throw. The
  // compact form escapes line breaks inside strings, so the only raw newline is the one ending the
  // reply.
  out_ << reply.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  out_.flush();
}

void Automation::RegisterBuiltins() {
  Register("hello", [](const Json&) {
    return Result::Ok(Json{{"name", "tarnwick"},
                           {"version", tw::settings::kVersion},
                           {"protocol", 1},
                           {"scene", engine::Engine::Current().activeScene().name()}});
  });
  Register("find", [this](const Json& a) { return Find(a); });
  Register("tree", [this](const Json& a) { return Tree(a); });
  Register("get", [this](const Json& a) { return Get(a); });
  Register("set", [this](const Json& a) { return Set(a); });
  Register("step", [this](const Json& a) { return Step(a); });
  Register("waitFor", [this](const Json& a) { return WaitFor(a); });
  Register("state", [this](const Json& a) { return State(a); });
  Register("app", [this](const Json& a) { return App(a); });
  Register("timeScale", [](const Json& a) {
    // 1e300 would become an infinite float scale; a hundred times real speed is already more
    // than any script needs.
    if (!a.contains("value") || !a["value"].is_number() || !std::isfinite(a["value"].get<double>()) ||
        a["value"].get<double>() < 0 || a["value"].get<double>() > kMaxTimeScale) {
      return Result::Fail("badRequest", "timeScale needs a \"value\" from 0 to 100");
    }
    engine::Time::SetTimeScale(a["value"].get<float>());
    // Answers with the scale read back from Time, not the one requested.
    return Result::Ok(Json{{"timeScale", engine::Time::timeScale()}});
  });
  Register("quit", [this](const Json&) {
    // The reply to quit itself still goes out, because Handle writes it after this handler
    // returns.
    RequestQuit();
    return Result::Ok();
  });
}

// The filters combine with "and": name, tag and component must match exactly, while "text" matches
// any part of the object's text. Argument types are checked up front, so a wrong one fails even
// when no object would be examined.
Result Automation::Find(const Json& a) {
  const auto limitArg = IntArg(a, "limit", 500, 1, 1000000);
  if (!limitArg) return Result::Fail("badRequest", "\"limit\" must be an integer ≥ 1");
  const int limit = *limitArg;
  for (const char* key : {"path", "name", "tag", "component", "text"}) {
    if (a.contains(key) && !a[key].is_string()) return Result::Fail("badRequest", std::string("\"") + key + "\" must be a text");
  }
  if (a.contains("includeInactive") && !a["includeInactive"].is_boolean()) {
    return Result::Fail("badRequest", "\"includeInactive\" must be true or false");
  }
  const bool includeInactive = a.value("includeInactive", true);
  std::vector<GameObject*> hits;
  if (a.contains("path")) {
    // A path that resolves to nothing gives an empty list in an ok reply, where Get and Tree
    // answer objectNotFound.
    if (GameObject* g = Resolve(a["path"].get<std::string>())) hits.push_back(g);
  } else {
    for (GameObject* g : AllObjects()) hits.push_back(g);
  }
  Json list = Json::array();
  for (GameObject* g : hits) {
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (a.contains("name") && g->name() != a["name"].get<std::string>()) continue;
    if (a.contains("tag") && g->tag() != a["tag"].get<std::string>()) continue;
    if (a.contains("component")) {
      const auto names = ComponentNames(*g);
      if (std::find(names.begin(), names.end(), a["component"].get<std::string>()) == names.end()) continue;
    }
    std::optional<std::string> text;
    if (textOf_) text = textOf_(*g);
    // An object without text never passes this filter, not even for an empty search string.
    if (a.contains("text") && (!text || text->find(a["text"].get<std::string>()) == std::string::npos)) continue;
    Json o;
    o["path"] = PathOf(g);
    o["id"] = g->GetInstanceID();
    o["name"] = g->name();
    o["active"] = g->activeSelf();
    o["activeInHierarchy"] = g->activeInHierarchy();
    o["tag"] = g->tag();
    o["layer"] = g->layer();
    o["position"] = Vec(g->transform()->position());
    o["components"] = ComponentNames(*g);
    if (text) o["text"] = *text;
    // Runs after the standard members are set, so the describer can add to them or replace them.
    if (describer_) describer_(*g, o);
    list.push_back(std::move(o));
    // Counts matches, not objects examined. The test follows the push, which is why the limit must
    // be at least 1.
    if (list.size() >= static_cast<size_t>(limit)) break;
  }
  return Result::Ok(Json{{"objects", list}});
}

Result Automation::Tree(const Json& a) {
  // Depth 0 gives the starting objects alone and 1 adds their direct children. The upper bound
  // also limits how deep the recursion below can go.
  const auto depthArg = IntArg(a, "depth", 64, 0, 1000);
  if (!depthArg) return Result::Fail("badRequest", "\"depth\" must be an integer from 0 to 1000");
  if (a.contains("path") && !a["path"].is_string()) return Result::Fail("badRequest", "\"path\" must be a text");
  const int maxDepth = *depthArg;
  // Held in a std::function because the lambda has to call itself by name.
  std::function<Json(GameObject&, int)> node = [&](GameObject& g, int depth) {
    Json n{{"name", g.name()}, {"active", g.activeSelf()}, {"components", ComponentNames(g)}};
    // An object cut off by the depth limit looks the same as one without children: neither has a
    // "children" member.
    if (depth < maxDepth && !g.children().empty()) {
      Json kids = Json::array();
      for (const auto& c : g.children()) {
        if (!c->IsMarkedForDestroy()) kids.push_back(node(*c, depth + 1));
      }
      n["children"] = kids;
    }
    return n;
  };
  Json roots = Json::array();
  if (a.contains("path")) {
    GameObject* g = Resolve(a["path"].get<std::string>());
    if (!g) return Result::Fail("objectNotFound", "no object at '" + a["path"].get<std::string>() + "'");
    // With a path the result holds the object's node directly; without one it holds an entry per
    // loaded scene with its own "roots".
    roots.push_back(node(*g, 0));
  } else {
    for (engine::Scene* s : engine::Engine::Current().loadedScenes()) {
      Json scene{{"scene", s->name()}, {"roots", Json::array()}};
      for (const auto& r : s->roots()) {
        if (!r->IsMarkedForDestroy()) scene["roots"].push_back(node(*r, 0));
      }
      roots.push_back(scene);
    }
  }
  return Result::Ok(Json{{"tree", roots}});
}

Result Automation::Get(const Json& a) {
  if (!a.contains("path") || !a["path"].is_string()) return Result::Fail("badRequest", "get needs a \"path\"");
  GameObject* g = Resolve(a["path"].get<std::string>());
  if (!g) return Result::Fail("objectNotFound", "no object at '" + a["path"].get<std::string>() + "'");
  if (a.contains("property") && !a["property"].is_string()) return Result::Fail("badRequest", "\"property\" must be a text");
  if (a.contains("component") && !a["component"].is_string()) {
    return Result::Fail("badRequest", "\"component\" must be a text");
  }
  // An empty property name counts as none given and returns everything.
  const std::string property = a.value("property", std::string());
  if (!a.contains("component")) {
    Json o{{"name", g->name()},
           {"active", g->activeSelf()},
           {"activeInHierarchy", g->activeInHierarchy()},
           {"tag", g->tag()},
           {"layer", g->layer()},
           {"position", Vec(g->transform()->position())},
           {"localPosition", Vec(g->transform()->localPosition())},
           {"eulerAngles", Vec(g->transform()->eulerAngles())},
           {"localEulerAngles", Vec(g->transform()->localEulerAngles())},
           {"localScale", Vec(g->transform()->localScale())},
           {"childCount", g->transform()->childCount()}};
    if (property.empty()) return Result::Ok(o);
    // The single-property form picks from the full object above, so a member added there can be
    // asked for by name and waited on at once.
    if (!o.contains(property)) return Result::Fail("propertyNotFound", "objects have no property '" + property + "'");
    // Keyed by the property's own name, which WaitFor uses to find the value.
    return Result::Ok(Json{{property, o[property]}});
  }
  const std::string type = a["component"].get<std::string>();
  engine::Component* c = FindComponent(g, type);
  if (!c) return Result::Fail("componentNotFound", "'" + PathOf(g) + "' has no " + type);
  engine::FieldCollector fields;
  // Fills the collector with names and references to the component's fields; Get reads through a
  // reference and Set writes through it.
  c->Reflect(fields);
  if (!property.empty()) {
    const engine::CollectedField* f = FindField(fields, property);
    if (!f) return Result::Fail("propertyNotFound", type + " has no property '" + property + "'");
    return Result::Ok(Json{{property, FieldToJson(f->ref)}});
  }
  Json o = Json::object();
  for (const auto& f : fields.fields) o[f.name] = FieldToJson(f.ref);
  return Result::Ok(o);
}

// Without "component" it sets one of the object's own properties through its setter; with one it
// writes a reflected field.
Result Automation::Set(const Json& a) {
  if (!a.contains("path") || !a["path"].is_string()) return Result::Fail("badRequest", "set needs a \"path\"");
  if (!a.contains("property") || !a["property"].is_string() || !a.contains("value")) {
    return Result::Fail("badRequest", "set needs a \"property\" and a \"value\"");
  }
  GameObject* g = Resolve(a["path"].get<std::string>());
  if (!g) return Result::Fail("objectNotFound", "no object at '" + a["path"].get<std::string>() + "'");
  const std::string property = a["property"].get<std::string>();
  const Json& value = a["value"];
  if (!a.contains("component")) {
    engine::Vector3 v;
    // Each branch tests name and type together, so a known name with the wrong type, such as
    // "active" with 1, falls through to the propertyNotFound at the end.
    if (property == "active" && value.is_boolean()) {
      g->SetActive(value.get<bool>());
    } else if (property == "position" && ReadVec3(value, v)) {
      g->transform()->SetPosition(v);
    } else if (property == "localPosition" && ReadVec3(value, v)) {
      g->transform()->SetLocalPosition(v);
    } else if (property == "eulerAngles" && ReadVec3(value, v)) {
      g->transform()->SetEulerAngles(v);
    } else if (property == "localEulerAngles" && ReadVec3(value, v)) {
      g->transform()->SetLocalEulerAngles(v);
    } else if (property == "localScale" && ReadVec3(value, v)) {
      g->transform()->SetLocalScale(v);
    } else if (property == "tag" && value.is_string()) {
      g->SetTag(value.get<std::string>());
    } else if (property == "layer" && value.is_number_integer()) {
      // Layers are 0-31: anything else would wrap into another layer without a word.
      const std::optional<int64_t> layer = engine::Json::ToInt64(value);
      if (!layer || *layer < 0 || *layer > 31) {
        return Result::Fail("badRequest", "\"layer\" must be an integer from 0 to 31");
      }
      g->SetLayer(static_cast<int>(*layer));
    } else if (property == "name" && value.is_string()) {
      g->SetName(value.get<std::string>());
    } else {
      return Result::Fail("propertyNotFound", "objects have no settable property '" + property + "' of that type");
    }
    return Result::Ok();
  }
  const std::string type = a["component"].get<std::string>();
  engine::Component* c = FindComponent(g, type);
  if (!c) return Result::Fail("componentNotFound", "'" + PathOf(g) + "' has no " + type);
  engine::FieldCollector fields;
  c->Reflect(fields);
  const engine::CollectedField* f = FindField(fields, property);
  if (!f) return Result::Fail("propertyNotFound", type + " has no property '" + property + "'");
  // A component that is not a Behaviour but has an "enabled" field falls through to the plain
  // write below.
  if (property == "enabled" && value.is_boolean()) {
    // Through the setter, so OnEnable/OnDisable run.
    if (auto* b = dynamic_cast<engine::Behaviour*>(c)) {
      b->SetEnabled(value.get<bool>());
      return Result::Ok();
    }
  }
  // Writes the field directly, without any setter; a returned text means the value was not
  // accepted.
  if (auto err = FieldFromJson(f->ref, value)) return Result::Fail("badRequest", property + ": " + *err);
  return Result::Ok();
}

// "seconds" takes precedence when both it and "frames" are given; with neither, one frame is
// stepped.
Result Automation::Step(const Json& a) {
  int frames = 1;
  if (a.contains("seconds")) {
    // A day of frames at most: anything longer is a mistake in the script, not a request.
    if (!a["seconds"].is_number() || a["seconds"].get<double>() < 0 || a["seconds"].get<double>() > 86400) {
      return Result::Fail("badRequest", "\"seconds\" must be a number from 0 to 86400");
    }
    // Without a fixed frame step, 60 frames a second are assumed.
    const double step = engine::Engine::Current().frameStep() > 0 ? engine::Engine::Current().frameStep() : 1.0 / 60;
    // Rounds to the nearest frame: at 1/60, 0.5 seconds is 30 frames, while 0.004 seconds is 0.24
    // of a frame and becomes 0, answered at once.
    frames = static_cast<int>(a["seconds"].get<double>() / step + 0.5);
  } else if (a.contains("frames")) {
    const auto n = IntArg(a, "frames", 1, 0, 10000000);
    if (!n) return Result::Fail("badRequest", "\"frames\" must be an integer from 0 to 10000000");
    frames = *n;
  }
  if (frames == 0) return Result::Ok(Json{{"frames", 0}});
  // This frame counts as the first; the reply comes at the automation point of the last.
  auto left = std::make_shared<int>(frames - 1);
  const int total = frames;
  if (*left == 0) return Result::Ok(Json{{"frames", total}});
  return Result::Later([left, total]() -> std::optional<Result> {
    // For 3 frames the counter starts at 2: the next frame lowers it to 1 and waits, the one after
    // lowers it to 0 and replies. The counter is shared through a pointer because a std::function
    // may be copied.
    if (--*left > 0) return std::nullopt;
    return Result::Ok(Json{{"frames", total}});
  });
}

// Validates everything first, tests the condition at once and then again each frame until it holds
// or the limit is reached.
Result Automation::WaitFor(const Json& a) {
  if (!a.contains("path") || !a["path"].is_string()) return Result::Fail("badRequest", "waitFor needs a \"path\"");
  const std::string path = a["path"].get<std::string>();
  if (a.contains("state") && !a["state"].is_string()) return Result::Fail("badRequest", "\"state\" must be a text");
  if (a.contains("property") && !a["property"].is_string()) {
    return Result::Fail("badRequest", "\"property\" must be a text");
  }
  if (a.contains("component") && !a["component"].is_string()) {
    return Result::Fail("badRequest", "\"component\" must be a text");
  }
  for (const char* key : {"greaterThan", "lessThan"}) {
    if (a.contains(key) && !a[key].is_number()) return Result::Fail("badRequest", std::string("\"") + key + "\" must be a number");
  }
  // Without a "state", naming a property waits on that property; otherwise the object only has to
  // exist.
  const std::string until = a.value("state", std::string(a.contains("property") ? "property" : "present"));
  if (until == "property" && !a.contains("property")) {
    return Result::Fail("badRequest", "a property condition needs a \"property\"");
  }
  const auto limitArg = IntArg(a, "frames", 600, 1, 10000000);
  if (!limitArg) return Result::Fail("badRequest", "\"frames\" must be an integer ≥ 1");
  const int limit = *limitArg;
  if (until != "present" && until != "absent" && until != "active" && until != "inactive" && until != "property") {
    return Result::Fail("badRequest", "unknown state '" + until + "'");
  }
  Json cond = a;
  // Captures copies because the arguments are gone by the time later frames call it. The path is
  // resolved on every call, so an object that is destroyed or created meanwhile is noticed.
  auto check = [this, path, until, cond]() -> bool {
    GameObject* g = Resolve(path);
    if (until == "present") return g != nullptr;
    if (until == "absent") return g == nullptr;
    if (until == "active") return g && g->activeInHierarchy();
    // A missing object is neither active nor inactive, so both states keep waiting for it.
    if (until == "inactive") return g && !g->activeInHierarchy();
    Json getArgs{{"path", path}, {"property", cond.value("property", "")}};
    if (cond.contains("component")) getArgs["component"] = cond["component"];
    Result r = Get(getArgs);
    // Any error from Get counts as "not yet", which allows waiting for a component that does not
    // exist so far. A misspelled property therefore shows up only as a timeout.
    if (r.error || !r.data.contains(cond["property"].get<std::string>())) return false;
    const Json& v = r.data[cond["property"].get<std::string>()];
    // Only the first comparison present is used, in the order equals, greaterThan, lessThan.
    if (cond.contains("equals")) return v == cond["equals"];
    if (cond.contains("greaterThan")) return v.is_number() && v.get<double>() > cond["greaterThan"].get<double>();
    if (cond.contains("lessThan")) return v.is_number() && v.get<double>() < cond["lessThan"].get<double>();
    // With no comparison, any value except null and false will do, so 0 and an empty string count
    // as met.
    return !v.is_null() && v != false;
  };
  if (check()) return Result::Ok(Json{{"frames", 0}});
  auto waited = std::make_shared<int>(0);
  return Result::Later([check, waited, limit, path, until]() -> std::optional<Result> {
    ++*waited;
    if (check()) return Result::Ok(Json{{"frames", *waited}});
    // The condition is tested before the limit, so the last allowed frame can still succeed. With
    // a limit of 1 there is the immediate test and one more.
    if (*waited >= limit) {
      return Result::Fail("timeout", "'" + path + "' not " + until + " after " + std::to_string(limit) + " frames");
    }
    return std::nullopt;
  });
}

Result Automation::State(const Json&) {
  Json s;
  s["frame"] = engine::Time::frameCount();
  s["time"] = engine::Time::time();
  s["unscaledTime"] = engine::Time::unscaledTime();
  s["timeScale"] = engine::Time::timeScale();
  s["scene"] = engine::Engine::Current().activeScene().name();
  // The providers run last and receive the whole object, so they can also replace the members
  // above.
  for (auto& p : stateProviders_) p(s);
  return Result::Ok(s);
}

Result Automation::App(const Json& a) {
  // An "event" that is not a string makes value() throw, which Handle turns into a badRequest
  // reply.
  const std::string event = a.value("event", std::string());
  engine::Engine& e = engine::Engine::Current();
  if (event == "focus" && a.contains("value") && a["value"].is_boolean()) {
    e.SendApplicationFocus(a["value"].get<bool>());
  } else if (event == "pause" && a.contains("value") && a["value"].is_boolean()) {
    e.SendApplicationPause(a["value"].get<bool>());
  } else if (event == "quit") {
    // The game is told of the quit before the queue is closed and cleared. The plain "quit"
    // command makes only the second call.
    e.SendApplicationQuit();
    RequestQuit();
  } else {
    return Result::Fail("badRequest", "app needs \"event\": focus|pause (with a boolean \"value\") or quit");
  }
  return Result::Ok();
}

}  // namespace automation
