#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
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
// waitFor) holds the queue until it is done. After `quit` nothing more is taken or run.
class Automation final : public engine::Subsystem {
 public:
  using Handler = std::function<Result(const Json& args)>;

  // Bounds on what a client can make the game hold: a line longer than maxLineBytes is refused
  // with an error reply, and a client that sends faster than the game handles waits once
  // maxQueuedLines or maxQueuedBytes are waiting.
  struct Limits {
    size_t maxLineBytes = size_t{1} << 20;
    size_t maxQueuedLines = 256;
    size_t maxQueuedBytes = size_t{8} << 20;
  };

  explicit Automation(std::ostream& out) : Automation(out, Limits{}) {}
  Automation(std::ostream& out, Limits limits);

  // Any thread: a line of input. Waits while the queue is full. False when lines are no longer
  // taken (after quit or Close); the line is dropped then.
  bool Feed(std::string line);
  // Any thread: the input has ended.
  void EndOfInput();
  // Any thread: no more lines are taken; a Feed waiting for room returns false.
  void Close();
  // Waits at most `timeout` for a queued request, a command in progress, the end of the input
  // or a quit; true when one of them is there.
  bool WaitForWork(std::chrono::milliseconds timeout);
  [[nodiscard]] bool Busy() const;
  [[nodiscard]] bool InputEnded() const;
  [[nodiscard]] bool QuitRequested() const;
  [[nodiscard]] const Limits& limits() const { return limits_; }

  // The run ends before the command in progress and the queued requests are done: each of them
  // gets an error reply with this code and message.
  void Abandon(const std::string& code, const std::string& message);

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

  void RequestQuit();

  std::ostream& out_;
  const Limits limits_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::string> queue_;
  size_t queuedBytes_ = 0;
  bool inputEnded_ = false;
  bool closed_ = false;
  bool quitRequested_ = false;

  Json pendingId_;
  Continuation pending_;
  std::map<std::string, Handler> handlers_;
  std::vector<std::function<void(Json&)>> stateProviders_;
  std::function<void(engine::GameObject&, Json&)> describer_;
  std::function<std::optional<std::string>(engine::GameObject&)> textOf_;
};

}  // namespace automation
