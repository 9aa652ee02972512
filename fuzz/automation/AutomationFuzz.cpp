// The automation protocol reads request lines from whoever drives the game (test scripts, bots):
// any line must get a reply and leave the game running, never throw through the frame. Each
// input is a few request lines against a small scene that is rebuilt for every input. Inputs may
// be long enough to nest past the depth limit and to pass a (lowered) line-length limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/FieldJson.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Json.h"
#include "engine/time/Time.h"

// A behaviour with a field of every kind the reflection knows, so "get" and "set" reach each
// conversion. Every frame it counts, and makes or removes a "Spawn" object, so commands that wait
// see objects and values change.
class Probe final : public engine::MonoBehaviour {
 public:
  void Update() override {
    count = static_cast<int>(static_cast<unsigned>(count) + 1u);  // wraps: requests may set any value
    if (spawn_) {
      engine::Object::Destroy(spawn_.Get());
      spawn_ = nullptr;
    } else {
      spawn_ = engine::GameObject::Create("Spawn");
    }
  }

  enum class Mode { Walk, Run, Crouch };
  enum class Small : uint8_t { A, B };

  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("flag", flag);
    r.Field("count", count);
    r.Field("mode", mode);
    r.Field("small", small);
    r.Field("score", score);
    r.Field("speed", speed);
    r.Field("weight", weight);
    r.Field("label", label);
    r.Field("uv", uv);
    r.Field("offset", offset);
    r.Field("turn", turn);
    r.Field("tint", tint);
    r.Field("target", target);
    r.Field("anchor", anchor);
    r.Field("counts", counts);
    r.Field("points", points);
    r.Field("names", names);
    r.Field("grid", grid);
  }

  bool flag = false;
  int count = 3;
  Mode mode = Mode::Run;
  Small small = Small::B;
  int64_t score = 1 << 20;
  float speed = 1.5f;
  double weight = 2.25;
  std::string label = "probe";
  engine::Vector2 uv{0.5f, 0.25f};
  engine::Vector3 offset{1, 2, 3};
  engine::Quaternion turn = engine::Quaternion::identity();
  engine::Color tint{1, 0, 0, 1};
  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::Transform> anchor;
  std::vector<int> counts{1, 2};
  std::vector<engine::Vector3> points{{0, 0, 0}};
  std::vector<std::string> names{"a"};
  std::vector<std::vector<int>> grid{{1}, {2, 3}};

 private:
  engine::Handle<engine::GameObject> spawn_;
};

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "automation_fuzz: %s\n", why.c_str());
  std::abort();
}

// Replies go nowhere; the protocol still formats and writes every one of them.
class NullBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

engine::Engine& TheEngine() {
  static engine::Engine* e = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return new engine::Engine();
  }();
  return *e;
}

// The scene the requests work on; returns its probe.
Probe* Build() {
  engine::GameObject* player = engine::GameObject::Create("Player");
  Probe* probe = player->AddComponent<Probe>();
  engine::GameObject* gun = engine::GameObject::Create("Gun", player->transform());
  engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", gun->transform());
  muzzle->SetTag("Respawn");
  engine::GameObject* ui = engine::GameObject::Create("UICanvas");
  engine::GameObject* panel = engine::GameObject::Create("Panel", ui->transform());
  panel->SetActive(false);
  engine::GameObject* keep = engine::GameObject::Create("Keep");
  engine::Object::DontDestroyOnLoad(keep);
  probe->target = engine::Handle<engine::GameObject>(muzzle);
  probe->anchor = engine::Handle<engine::Transform>(ui->transform());
  return probe;
}

// Everything goes, including what the probe or the requests made, so no input sees another's.
void TearDown() {
  std::vector<engine::GameObject*> roots;
  for (engine::Scene* scene : TheEngine().loadedScenes())
    for (const auto& root : scene->roots()) roots.push_back(root.get());
  for (engine::GameObject* root : roots) engine::Object::DestroyImmediate(root);
  TheEngine().FlushDestroyed();
  engine::Time::SetTimeScale(1);
}

// What "get" shows must be accepted by "set" (object references aside: they go by path, which
// names with a '/' cannot give), and an integer that "set" accepts is stored as is.
void CheckFields(Probe& probe, const json& value) {
  engine::FieldCollector fields;
  probe.Reflect(fields);
  for (const auto& f : fields.fields) {
    const bool accepted = !automation::FieldFromJson(f.ref, value).has_value();
    const json shown = automation::FieldToJson(f.ref);
    if ((f.ref.kind == engine::FieldKind::Int || f.ref.kind == engine::FieldKind::Int64) && accepted &&
        shown != value)
      Fail("field '" + f.name + "' (" + std::to_string(f.ref.intSize) + " bytes, " +
           (f.ref.intSigned ? "signed" : "unsigned") + ") accepted " + value.dump() + " but holds " + shown.dump());
    if (f.ref.kind == engine::FieldKind::Handle) continue;
    if (auto err = automation::FieldFromJson(f.ref, shown))
      Fail("field '" + f.name + "' refuses its own value " + shown.dump() + ": " + *err);
  }
}

}  // namespace

// libFuzzer's default maximum input length (4096 bytes) never reaches the limits above; a larger
// one is set unless the command line gives its own.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::string_view((*argv)[i]).rfind("-max_len=", 0) == 0) return 0;
  }
  static std::vector<char*> args;
  static char maxLen[] = "-max_len=262144";
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, maxLen);
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& engine = TheEngine();
  NullBuffer buffer;
  std::ostream out(&buffer);
  Probe* probe = Build();
  {
    // A line limit below the input length, so over-long lines are reached too.
    automation::Automation automation(out, automation::Automation::Limits{64 * 1024, 256, 8 << 20});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int line = 0; line < 16 && start <= text.size(); ++line) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string request(text.substr(start, end - start));
      start = end + 1;

      // One request per frame, as the game handles them; a command that takes frames gets a few
      // more, and what is left of it is dropped with the protocol object.
      automation.Handle(request);
      engine.Step(1);
      for (int frame = 0; frame < 8 && automation.Busy(); ++frame) {
        automation.OnAutomation();
        engine.Step(1);
      }

      // The same line as a field value, written straight into every field of the probe.
      // Depth-checked like the protocol's own reading: a deeper value would exhaust the stack here.
      auto value = engine::Json::Parse(request);
      if (value.ok()) CheckFields(*probe, *value);
    }
  }
  TearDown();
  return 0;
}
