#pragma once
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Result.h"

namespace automation {
class Automation;
}

namespace autoplay {

// One level as the bot played it.
struct LevelRow {
  int level = 0;
  std::string type;     // plain, special, target, ground
  std::string scene;    // the battle scene it was played in
  std::string outcome;  // "won", "lost" or "stuck"
  int stars = 0;
  int shots = 0;
  int hits = 0;
  int headHits = 0;
  int bulletsLeft = 0;
  int moneyEarned = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double residentMiB = 0;  // the process's resident memory as the level ended (a soak reads its growth)
};

[[nodiscard]] nlohmann::ordered_json ToJson(const std::vector<LevelRow>& rows);
[[nodiscard]] std::string ToCsv(const std::vector<LevelRow>& rows);
// A table for people, one line a level and a summary.
[[nodiscard]] std::string Describe(const std::vector<LevelRow>& rows);
// "autoplay.json" and "autoplay.csv" in `folder`, each replaced whole.
engine::Status WriteReport(const std::string& folder, const std::vector<LevelRow>& rows);

// The protocol's replies, as lines a reader on another thread waits for.
class ReplyChannel final : public std::streambuf {
 public:
  // The next whole line; nothing once the channel is closed and drained.
  std::optional<std::string> Next();
  void Close();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  void Put(char c);  // with mutex_ held

  std::mutex mutex_;
  std::condition_variable cv_;
  std::string partial_;
  std::deque<std::string> lines_;
  bool closed_ = false;
};

// A player on its own thread: it sends protocol requests one at a time and reads each reply, as
// a script client does, and plays `levels` levels from the hub: Play, the offers declined, aimed
// shots at the nearest living animal or target, the results collected, the next weapon bought
// when the money allows.
class Bot final {
 public:
  // A level that has not ended after this many game seconds is recorded as stuck and the run stops.
  static constexpr double kLevelBoundSeconds = 20 * 60;
  // At this many bullets or fewer the bot shoots an ammunition box first.
  static constexpr int kLowBullets = 3;

  // How the bot points the weapon: at the best target, or at random points with no target in
  // mind (a level must not be won that way).
  enum class Aim { Aimed, Unaimed };

  explicit Bot(int levels, Aim aim = Aim::Aimed) : levels_(levels), aim_(aim) {}
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Where the protocol writes its replies.
  [[nodiscard]] std::ostream& replies() { return out_; }
  void Start(automation::Automation& protocol);
  // Ends the bot's wait for a reply and joins its thread.
  void Stop();

  // Read after Stop.
  [[nodiscard]] const std::vector<LevelRow>& rows() const { return rows_; }
  // Why the run ended early; empty when every level was played.
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  using Json = nlohmann::json;
  struct Stopped {};  // thrown inside the bot's thread only, when the game stops answering

  void Run();
  Json Send(const std::string& cmd, const Json& args = Json::object());
  bool Ok(const std::string& cmd, const Json& args) { return Send(cmd, args).value("ok", false); }
  Json State() { return Send("state")["data"]; }
  void Step(int frames) { Send("step", {{"frames", frames}}); }
  bool Active(const std::string& path);
  bool WaitFor(const std::string& path, const std::string& state, int frames);
  // Clicks a close or decline button of the panel on top (not the battle's own); false when there is none.
  bool DismissTopPanel();
  // Back on the hub with the Play button ready; false when it does not come within the bound.
  bool ReachHub();
  void BuyNextWeapon();
  // Through the launcher offer into the battle; false when the battle did not start.
  bool EnterBattle();
  // One aimed shot at the nearest living animal or target; false when none could be aimed at.
  bool ShootNearest(LevelRow& row);
  // Touch down, hold until the scope has been up long enough while following `aim` (the aim
  // command's arguments), release.
  void Fire(const std::string& weaponPath, const Json& aim);
  // One shot at a random point within the weapon's turn; a hit is a rise of the score.
  bool ShootBlind(LevelRow& row, const std::string& weaponPath, const Json& from);
  LevelRow PlayLevel();

  int levels_;
  Aim aim_;
  std::mt19937 random_{20261224u};  // the bot's own draws, apart from the game's generator
  ReplyChannel channel_;
  std::ostream out_{&channel_};
  automation::Automation* protocol_ = nullptr;
  std::thread thread_;
  long long nextId_ = 1;
  std::vector<LevelRow> rows_;
  std::string error_;
  std::string lastState_;  // the protocol's state when a level got stuck
  double biggestHit_ = 0;  // the most one shot has taken off an animal that lived on
};

}  // namespace autoplay
