#pragma once
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {
class GameObject;
}

namespace automation {

using Json = nlohmann::ordered_json;

// An error reply: a code from the protocol's list and a message for people.
struct Error {
  std::string code;
  std::string message;
};

// What a command returns: data for an ok reply, an error, or (for commands that take frames)
// a continuation called once per frame until it gives a result.
struct Result;
using Continuation = std::function<std::optional<Result>()>;
struct Result {
  Json data;
  std::optional<Error> error;
  Continuation pending;

  static Result Ok(Json data = Json::object()) { return {std::move(data), std::nullopt, nullptr}; }
  static Result Fail(std::string code, std::string message) {
    return {nullptr, Error{std::move(code), std::move(message)}, nullptr};
  }
  static Result Later(Continuation c) { return {nullptr, std::nullopt, std::move(c)}; }
};

// The JSON-lines automation protocol: one request per line
// {"id":…,"cmd":…,"args":{…}}, one reply per line on the output, flushed. Requests are handled
// one per frame at the automation point of the frame; a command that takes frames (step,
// waitFor) holds the queue until it is done.
class Automation final : public engine::Subsystem {
 public:
  using Handler = std::function<Result(const Json& args)>;

  explicit Automation(std::ostream& out);

  // Any thread: a line of input, or the end of it.
  void Feed(std::string line);
  void EndOfInput();
  // Blocks until a request is queued, a command is in progress, or the input has ended.
  void WaitForWork();
  [[nodiscard]] bool Busy() const;
  [[nodiscard]] bool InputEnded() const;
  [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

  void Register(const std::string& command, Handler handler);
  // Extra members of the "state" reply, filled by the game's subsystems.
  void AddStateProvider(std::function<void(Json&)> provider);
  // Extra per-object data of "find" (screen position, text), and the text used by find's "text".
  void SetObjectDescriber(std::function<void(engine::GameObject&, Json&)> describer);
  void SetTextOf(std::function<std::optional<std::string>(engine::GameObject&)> textOf);

  void OnAutomation() override;

  // Handles one request line now (tests call it directly); the reply is written to the output.
  void Handle(const std::string& line);

 private:
  void Reply(const Json& id, const Result& r);
  void RegisterBuiltins();
  Result Find(const Json& args);
  Result Tree(const Json& args);
  Result Get(const Json& args);
  Result Set(const Json& args);
  Result Step(const Json& args);
  Result WaitFor(const Json& args);
  Result State(const Json& args);
  Result App(const Json& args);

  std::ostream& out_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::string> queue_;
  bool inputEnded_ = false;
  bool quitRequested_ = false;

  Json pendingId_;
  Continuation pending_;
  std::map<std::string, Handler> handlers_;
  std::vector<std::function<void(Json&)>> stateProviders_;
  std::function<void(engine::GameObject&, Json&)> describer_;
  std::function<std::optional<std::string>(engine::GameObject&)> textOf_;
};

}  // namespace automation
