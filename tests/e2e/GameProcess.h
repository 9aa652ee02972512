#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The real game, started headless with the automation protocol on its standard input and output.
class GameProcess {
 public:
  // Starts `tarnwick --headless --script - <args>`.
  explicit GameProcess(std::vector<std::string> args);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Sends one request and returns its reply line (empty when the game closed its output).
  std::string SendRaw(const std::string& line);
  nlohmann::json Send(const std::string& cmd, const nlohmann::json& args = nlohmann::json::object());
  // Closes the game's input and waits for it; returns its exit code.
  int Finish();
  // Everything the game wrote to stdout (replies) so far.
  [[nodiscard]] const std::vector<std::string>& transcript() const { return transcript_; }

 private:
  std::string ReadLine();

  int pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string buffer_;
  int nextId_ = 1;
  std::vector<std::string> transcript_;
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
