#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <utility>

#include "app/Automation.h"
#include "app/BenchReport.h"
#include "engine/platform/Files.h"

namespace autoplay {
namespace {

const std::string kPop = "DontDestroy/UICanvas/bg/PopPanel/";
const std::string kHome = "DontDestroy/UICanvas/bg/Hub/HomeGroup/";
const std::string kStage = kHome + "StagePanel/Page/image_BlackBg/";
const std::string kWeapons = kPop + "WeaponPanel(Clone)/bg/body/Rows/";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsNumber(const std::string& s) {
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

nlohmann::ordered_json ToJson(const std::vector<LevelRow>& rows) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelRow& r : rows) {
    levels.push_back({{"level", r.level},
                      {"type", r.type},
                      {"scene", r.scene},
                      {"outcome", r.outcome},
                      {"stars", r.stars},
                      {"shots", r.shots},
                      {"hits", r.hits},
                      {"headHits", r.headHits},
                      {"bulletsLeft", r.bulletsLeft},
                      {"moneyEarned", r.moneyEarned},
                      {"gameSeconds", r.gameSeconds},
                      {"wallSeconds", r.wallSeconds},
                      {"residentMiB", r.residentMiB}});
  }
  return {{"levels", levels}};
}

std::string ToCsv(const std::vector<LevelRow>& rows) {
  std::string out =
      "level,type,scene,outcome,stars,shots,hits,headHits,bulletsLeft,moneyEarned,gameSeconds,wallSeconds,residentMiB\n";
  for (const LevelRow& r : rows) {
    out += fmt::format("{},{},{},{},{},{},{},{},{},{},{:.3f},{:.3f},{:.1f}\n", r.level, CsvField(r.type),
                       CsvField(r.scene), r.outcome, r.stars, r.shots, r.hits, r.headHits, r.bulletsLeft, r.moneyEarned,
                       r.gameSeconds, r.wallSeconds, r.residentMiB);
  }
  return out;
}

std::string Describe(const std::vector<LevelRow>& rows) {
  std::string out = "autoplay: level type     scene        outcome stars shots hits head bullets money  game s  wall s\n";
  int won = 0, money = 0;
  for (const LevelRow& r : rows) {
    won += r.outcome == "won" ? 1 : 0;
    money += r.moneyEarned;
    out += fmt::format("autoplay: {:5} {:8} {:12} {:7} {:5} {:5} {:4} {:4} {:7} {:5} {:7.1f} {:7.2f}\n", r.level, r.type,
                       r.scene, r.outcome, r.stars, r.shots, r.hits, r.headHits, r.bulletsLeft, r.moneyEarned,
                       r.gameSeconds, r.wallSeconds);
  }
  out += fmt::format("autoplay: {} levels, {} won, {} money earned\n", rows.size(), won, money);
  return out;
}

engine::Status WriteReport(const std::string& folder, const std::vector<LevelRow>& rows) {
  const std::filesystem::path dir(folder);
  if (auto s = engine::Files::WriteAtomic((dir / "autoplay.json").string(), ToJson(rows).dump(2) + "\n"); !s.ok()) {
    return s;
  }
  return engine::Files::WriteAtomic((dir / "autoplay.csv").string(), ToCsv(rows));
}

// ---- reply channel ----

void ReplyChannel::Put(char c) {
  if (c == '\n') {
    lines_.push_back(std::move(partial_));
    partial_.clear();
  } else {
    partial_ += c;
  }
}

ReplyChannel::int_type ReplyChannel::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  {
    std::lock_guard lock(mutex_);
    Put(traits_type::to_char_type(c));
  }
  cv_.notify_all();
  return c;
}

std::streamsize ReplyChannel::xsputn(const char* s, std::streamsize n) {
  {
    std::lock_guard lock(mutex_);
    for (std::streamsize i = 0; i < n; ++i) Put(s[i]);
  }
  cv_.notify_all();
  return n;
}

std::optional<std::string> ReplyChannel::Next() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return !lines_.empty() || closed_; });
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

void ReplyChannel::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  cv_.notify_all();
}

// ---- the bot ----

Bot::~Bot() { Stop(); }

void Bot::Start(automation::Automation& protocol) {
  protocol_ = &protocol;
  thread_ = std::thread([this] { Run(); });
}

void Bot::Stop() {
  channel_.Close();
  if (thread_.joinable()) thread_.join();
}

Bot::Json Bot::Send(const std::string& cmd, const Json& args) {
  const long long id = nextId_++;
  if (!protocol_->Feed(Json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump())) throw Stopped{};
  for (;;) {
    auto line = channel_.Next();
    if (!line) throw Stopped{};
    Json reply = Json::parse(*line, nullptr, false);
    if (reply.is_discarded() || !reply.contains("id")) continue;
    if (reply["id"] == id) {
      if (!reply.value("ok", false) && reply.contains("error") &&
          (reply["error"].value("code", "") == "stopped" || reply["error"].value("code", "") == "frameLimit")) {
        throw Stopped{};
      }
      return reply;
    }
  }
}

bool Bot::Active(const std::string& path) {
  Json r = Send("get", {{"path", path}});
  return r.value("ok", false) && r["data"].value("activeInHierarchy", false);
}

bool Bot::WaitFor(const std::string& path, const std::string& state, int frames) {
  return Ok("waitFor", {{"path", path}, {"state", state}, {"frames", frames}});
}

bool Bot::DismissTopPanel() {
  // A full-screen advertisement is closed once its close button shows, as a player would.
  if (Active("MaxAds/Fullscreen")) {
    if (Active("MaxAds/Fullscreen/Close")) {
      Send("click", {{"path", "MaxAds/Fullscreen/Close"}});
      Step(10);
      return true;
    }
    return false;
  }
  Json panels = State().value("panels", Json::array());
  if (panels.empty()) return false;
  const std::string top = panels.back();
  for (const char* own : {"BattlePanel(Clone)", "FailPanel(Clone)", "SuccessPanel(Clone)"}) {
    if (top == own) return false;
  }
  Json buttons = Send("find", {{"component", "Button"}, {"includeInactive", false}});
  for (const Json& b : buttons["data"]["objects"]) {
    const std::string path = b["path"];
    const std::string name = Lower(b["name"]);
    if (path.find("/" + top + "/") == std::string::npos) continue;
    if (name == "btn_no" || name == "no" || name == "close" || name == "btn_close" || name == "btn_later" ||
        name == "btn_skip") {
      Send("click", {{"path", path}});
      Step(30);
      return true;
    }
  }
  return false;
}

bool Bot::ReachHub() {
  // Two game minutes of panels, loads and fades at most.
  for (int tries = 0; tries < 120; ++tries) {
    Json s = State();
    if (s.value("gameState", "") == "Menu" && s.value("panels", Json::array()).empty() && Active(kStage + "btn_Play")) {
      return true;
    }
    if (!DismissTopPanel()) Step(60);
  }
  return false;
}

void Bot::BuyNextWeapon() {
  if (!Ok("click", {{"path", kStage + "btn_Weapon"}})) return;
  Step(20);
  auto text = [this](const std::string& path) -> std::string {
    Json t = Send("find", {{"path", path}});
    if (!t.value("ok", false) || t["data"]["objects"].empty()) return "";
    return t["data"]["objects"][0].value("text", "");
  };
  // The row after the one in use, when its price is within the money.
  int using_ = -1;
  for (int i = 0; i < 20 && using_ < 0; ++i) {
    const std::string label = text(kWeapons + fmt::format("item_Weapon{}/BUY/Text", i));
    if (label.empty()) break;
    if (label == "USING") using_ = i;
  }
  if (using_ >= 0) {
    const std::string next = kWeapons + fmt::format("item_Weapon{}/BUY", using_ + 1);
    const std::string price = text(next + "/Text");
    const int money = State().value("money", 0);
    if (IsNumber(price) && std::stoi(price) <= money) {
      Send("click", {{"path", next}});
      Step(20);
    }
  }
  Send("click", {{"path", kPop + "WeaponPanel(Clone)/bg/body/close"}});
  Step(30);
}

bool Bot::EnterBattle() {
  // An advertisement over the hub takes the press: Play is pressed again once it has gone.
  bool pressed = false;
  for (int tries = 0; tries < 60 && !pressed; ++tries) {
    Json r = Send("click", {{"path", kStage + "btn_Play"}});
    pressed = r.value("ok", false);
    if (!pressed && !DismissTopPanel()) Step(60);
  }
  if (!pressed) return false;
  // The flight in, then the rocket-launcher offer: declined, the bot plays with the weapon it owns.
  const std::string body = kPop + "RPGPanel(Clone)/bg/body/";
  for (int wait = 0; wait < 200; ++wait) {
    Step(30);
    const Json s = State();
    const Json panels = s.value("panels", Json::array());
    if (std::find(panels.begin(), panels.end(), "RPGPanel(Clone)") != panels.end()) {
      Send("click", {{"path", body + (Active(body + "no") ? "no" : "close")}});
      continue;
    }
    if (s.value("gameState", "") != "Battle") continue;
    Json weapon = Send("find", {{"component", "WeaponScript"}, {"includeInactive", false}});
    if (weapon.value("ok", false) && !weapon["data"]["objects"].empty()) return true;
  }
  return false;
}

void Bot::Fire(const std::string& weaponPath, const Json& aim) {
  Send("touch", {{"phase", "down"}, {"at", {640, 360}}});
  // The scope rises once the last shot's recoil and reload are over and needs half a second up
  // before a release fires; the sight follows the target meanwhile.
  int scoped = 0;
  for (int held = 0; held < 180 && scoped < 30; held += 5) {
    Step(5);
    if (!weaponPath.empty()) {
      Json r = Send("get", {{"path", weaponPath}, {"component", "WeaponScript"}, {"property", "isAiming"}});
      scoped = r.value("ok", false) && r["data"].value("isAiming", false) ? scoped + 5 : 0;
    } else {
      scoped += 5;
    }
    Send("aim", aim);
  }
  Send("touch", {{"phase", "up"}, {"at", {640, 360}}});
  // The target moves on while the finger is down: aim again for the frame the release fires in.
  Send("aim", aim);
}

bool Bot::ShootBlind(LevelRow& row, const std::string& weaponPath, const Json& from) {
  // A random point around the player within the weapon's turn, at about the animals' height.
  std::uniform_real_distribution<double> turn(0, 2 * 3.14159265358979), reach(30, 250), height(-15, 20);
  for (int tries = 0; tries < 40; ++tries) {
    const double a = turn(random_), r = reach(random_);
    const Json point = Json::array({from[0].get<double>() + r * std::cos(a), from[1].get<double>() + height(random_),
                                    from[2].get<double>() + r * std::sin(a)});
    if (!Send("aim", {{"point", point}}).value("ok", false)) continue;
    const int scoreBefore = State().value("score", 0);
    Fire(weaponPath, {{"point", point}});
    ++row.shots;
    Step(90);
    if (State().value("score", 0) > scoreBefore) ++row.hits;
    return true;
  }
  return false;
}

bool Bot::ShootNearest(LevelRow& row) {
  DismissTopPanel();
  // The weapon's reload runs by itself; shots wait for it.
  Json weapon = Send("find", {{"component", "WeaponScript"}, {"includeInactive", false}});
  std::string weaponPath;
  if (weapon.value("ok", false) && !weapon["data"]["objects"].empty()) {
    const std::string w = "#" + std::to_string(weapon["data"]["objects"][0]["id"].get<long long>());
    weaponPath = w;
    for (int wait = 0; wait < 20; ++wait) {
      Json r = Send("get", {{"path", w}, {"component", "WeaponScript"}, {"property", "isReloading"}});
      if (!r.value("ok", false) || !r["data"].value("isReloading", false)) break;
      Step(15);
    }
  }
  Json eye = Send("find", {{"tag", "MainCamera"}, {"includeInactive", false}});
  Json from = Json::array({0, 0, 0});
  if (eye.value("ok", false) && !eye["data"]["objects"].empty()) from = eye["data"]["objects"][0]["position"];
  if (aim_ == Aim::Unaimed) return ShootBlind(row, weaponPath, from);

  struct Candidate {
    std::string path;
    std::string component;  // whose "hp" tells a hit; empty for a target board
    double distance = 0;
    bool wounded = false;  // its health bar shows: finished first, before it charges or runs off
    double hp = 0;
    bool box = false;  // an ammunition box: its bullets when it is hit
  };
  std::vector<Candidate> candidates;
  auto distance = [&from](const Json& p) {
    double d = 0;
    for (int i = 0; i < 3; ++i) d += std::pow(p[i].get<double>() - from[i].get<double>(), 2);
    return std::sqrt(d);
  };
  Json animals = Send("find", {{"tag", "Enemy"}, {"includeInactive", false}})["data"]["objects"];
  const Json birds = Send("find", {{"tag", "Bird"}, {"includeInactive", false}});
  for (const Json& bird : birds["data"]["objects"]) animals.push_back(bird);
  for (const Json& a : animals) {
    for (const Json& c : a["components"]) {
      if (c != "GroundAniBase2" && c != "GroundAniBirdBase") continue;
      const std::string path = "#" + std::to_string(a["id"].get<long long>());
      Json hp = Send("get", {{"path", path}, {"component", c}, {"property", "hp"}});
      if (hp.value("ok", false) && hp["data"].value("hp", 0.0) > 0) {
        Json max = Send("get", {{"path", path}, {"component", c}, {"property", "maxhp"}});
        const bool wounded = max.value("ok", false) && hp["data"].value("hp", 0.0) < max["data"].value("maxhp", 0.0);
        candidates.push_back({path, c.get<std::string>(), distance(a["position"]), wounded, hp["data"].value("hp", 0.0)});
      }
    }
  }
  Json boards = Send("find", {{"component", "PropTarget"}, {"includeInactive", false}});
  for (const Json& t : boards["data"]["objects"]) {
    candidates.push_back({"#" + std::to_string(t["id"].get<long long>()), "", distance(t["position"])});
  }
  // With the last few bullets in the weapon an ammunition box comes first, while one is left.
  const int bullets = State().value("bullets", 0);
  if (bullets > 0 && bullets <= kLowBullets) {
    Json boxes = Send("find", {{"component", "PropBulletBox"}, {"includeInactive", false}});
    for (const Json& b : boxes["data"]["objects"]) {
      candidates.push_back({"#" + std::to_string(b["id"].get<long long>()), "", distance(b["position"]), false, 0, true});
    }
  }
  // On a ground level a wounded animal may charge: a careful hunter first takes what one shot
  // kills (as far as earlier hits have shown), then the animal farthest off, so that a charge
  // leaves time for the next shot. Elsewhere the nearest is the surest shot.
  const bool ground = row.type == "ground";
  const double oneShot = biggestHit_;
  std::sort(candidates.begin(), candidates.end(), [ground, oneShot](const Candidate& a, const Candidate& b) {
    if (a.box != b.box) return a.box;
    if (a.wounded != b.wounded) return a.wounded;
    if (ground && !a.wounded) {
      const bool killA = a.hp <= oneShot, killB = b.hp <= oneShot;
      if (killA != killB) return killA;
      if (!killA) return a.distance > b.distance;
    }
    return a.distance < b.distance;
  });

  for (const Candidate& c : candidates) {
    Json aim = Send("aim", {{"path", c.path}});
    if (!aim.value("ok", false)) continue;  // outside the weapon's turn
    const std::string collider = aim["data"].value("collider", "");
    const bool head = collider.size() >= 5 && collider.compare(collider.size() - 5, 5, "/head") == 0;
    const Json before = State();
    const double hpBefore = c.component.empty()
                                ? 0
                                : Send("get", {{"path", c.path}, {"component", c.component}, {"property", "hp"}})["data"].value("hp", 0.0);
    Fire(weaponPath, {{"path", c.path}});
    ++row.shots;
    // Watch the shot land for up to a second and a half; a careful player takes the next shot as
    // soon as this one has told, not after a fixed pause (a wounded animal may be charging).
    bool hit = false;
    for (int waited = 0; waited < 90 && !hit; waited += 10) {
      Step(10);
      if (!c.component.empty()) {
        Json hp = Send("get", {{"path", c.path}, {"component", c.component}, {"property", "hp"}});
        hit = !hp.value("ok", false) || hp["data"].value("hp", 0.0) < hpBefore;
        if (hit && hp.value("ok", false) && hp["data"].value("hp", 0.0) > 0) {
          biggestHit_ = std::max(biggestHit_, hpBefore - hp["data"].value("hp", 0.0));
        }
      } else if (c.box) {
        hit = !Active(c.path);
      } else {
        hit = !Active(c.path) || State().value("score", 0) > before.value("score", 0);
      }
    }
    if (hit) ++row.hits;
    if (hit && head) ++row.headHits;
    return true;
  }
  return false;
}

LevelRow Bot::PlayLevel() {
  const auto wallStart = std::chrono::steady_clock::now();
  LevelRow row;
  Json s = State();
  row.level = s.value("level", 0);
  row.type = s.value("levelType", "");
  row.scene = s.value("scene", "");
  const int moneyBefore = s.value("money", 0);
  const double gameStart = s.value("unscaledTime", 0.0);
  auto finish = [&](const std::string& outcome) {
    row.outcome = outcome;
    if (outcome == "stuck") lastState_ = State().dump();
    row.gameSeconds = State().value("unscaledTime", 0.0) - gameStart;
    row.wallSeconds = Seconds(wallStart);
    row.residentMiB = bench::ResidentMiB();
    return row;
  };
  if (!EnterBattle()) return finish("stuck");
  s = State();
  row.scene = s.value("scene", row.scene);
  while (s.value("gameState", "") == "Battle") {
    if (s.value("unscaledTime", 0.0) - gameStart > kLevelBoundSeconds) return finish("stuck");
    row.stars = s.value("stars", 0);
    row.bulletsLeft = s.value("bullets", 0);
    if (!ShootNearest(row)) Step(60);
    s = State();
  }
  row.stars = std::max(row.stars, s.value("stars", 0));
  row.bulletsLeft = s.value("bullets", row.bulletsLeft);

  // The results: a win is collected once its buttons are uncovered; a loss declines the revive.
  const std::string success = kPop + "SuccessPanel(Clone)/bg/body/";
  const std::string fail = kPop + "FailPanel(Clone)/bg/body/";
  // Panels left from earlier levels stay in the hierarchy: the open one is the one on the stack.
  auto open = [this](const char* name) {
    const Json panels = State().value("panels", Json::array());
    return std::find(panels.begin(), panels.end(), name) != panels.end();
  };
  for (int wait = 0; wait < 120; ++wait) {
    if (open("SuccessPanel(Clone)") && Active(success + "btn_Get")) {
      WaitFor(success + "zhegai", "inactive", 20000);
      Send("click", {{"path", success + "btn_Get"}});
      Step(30);
      row.outcome = "won";
      break;
    }
    if (open("FailPanel(Clone)") && Active(fail + "btn_No")) {
      Send("click", {{"path", fail + "btn_No"}});
      Step(30);
      row.outcome = "lost";
      break;
    }
    // Back on the hub without a result panel to answer (a failure panel's countdown ran out):
    // the level counts as won only when the profile moved past it.
    if (const Json now = State(); now.value("gameState", "") == "Menu") {
      row.outcome = now.value("level", 0) > row.level ? "won" : "lost";
      break;
    }
    Step(30);
  }
  if (row.outcome.empty()) return finish("stuck");
  // What the level paid, read before the hub's own rewards (rating, wheel, offers) come in.
  row.moneyEarned = State().value("money", 0) - moneyBefore;
  const std::string outcome = row.outcome;
  if (!ReachHub()) return finish("stuck");
  return finish(outcome);
}

void Bot::Run() {
  try {
    Step(30);
    for (int n = 0; n < levels_; ++n) {
      if (!ReachHub()) {
        error_ = "the hub's Play button did not come back";
        break;
      }
      BuyNextWeapon();
      rows_.push_back(PlayLevel());
      if (rows_.back().outcome == "stuck") {
        error_ = fmt::format("level {} did not end; the game's state then: {}", rows_.back().level, lastState_);
        break;
      }
    }
  } catch (const Stopped&) {
    if (error_.empty()) error_ = "the game stopped before the levels were played";
  } catch (const std::exception& e) {
    error_ = std::string("unexpected reply: ") + e.what();
  }
  // The run ends here, in a window too.
  (void)protocol_->Feed(Json{{"id", nextId_++}, {"cmd", "quit"}}.dump());
  protocol_->EndOfInput();
}

}  // namespace autoplay
