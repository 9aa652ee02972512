#pragma once
#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The real game with the automation protocol on its standard input and output. Its standard
// error goes to a file, read by ErrorOutput(). The program is TW_GAME_BINARY from the
// environment when set (the sanitizer build, for instance), else the one built with the tests.
class GameProcess {
 public:
  struct Launch {
    bool headless = true;
    bool script = true;  // --script - (else standard input is not read)
  };

  // Starts `tarnwick --headless --script - <args>`.
  explicit GameProcess(std::vector<std::string> args) : GameProcess(std::move(args), Launch{}) {}
  GameProcess(std::vector<std::string> args, const Launch& launch);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  [[nodiscard]] static std::string Binary();

  // Sends one request and returns its reply line (empty when the game closed its output).
  std::string SendRaw(const std::string& line);
  nlohmann::json Send(const std::string& cmd, const nlohmann::json& args = nlohmann::json::object());
  // Writes without waiting for a reply; false once the game no longer reads.
  bool Write(const std::string& text);
  // The next reply line (empty at the end of the output).
  std::string ReadLine();
  // What Finish and WaitForExit return for a game that had to be killed after two minutes.
  static constexpr int kNoExit = -1;
  // Closes the game's input and waits for it; returns its exit code.
  int Finish();
  // Waits for the game to end on its own, reading its output meanwhile; the exit code.
  int WaitForExit();
  // How long a reply, or the end of the game, may take (120 s unless set).
  void SetWaitLimit(int seconds) { waitSeconds_ = seconds; }
  void Signal(int signal);
  [[nodiscard]] pid_t pid() const { return pid_; }
  // Everything the game wrote to stdout (replies) so far.
  [[nodiscard]] const std::vector<std::string>& transcript() const { return transcript_; }
  // Everything it wrote to stderr so far (its log lines and error messages).
  [[nodiscard]] std::string ErrorOutput() const;

 private:
  int pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string errorFile_;
  std::string buffer_;
  int nextId_ = 1;
  std::vector<std::string> transcript_;
  int waitSeconds_ = 120;
};

// A fresh temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
