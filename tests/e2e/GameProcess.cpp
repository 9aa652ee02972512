/*
 * Runs the game as a child process and talks to it in lines over two pipes. Requests go through
 * Write to its standard input, and ReadLine takes replies from its standard output by way of a
 * buffer that outlives each call. Finish and WaitForExit drain that output before reaping the
 * child, and the destructor kills a child that was not reaped.
 */
#include "e2e/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

std::string GameProcess::Binary() {
  // An empty variable counts as unset.
  if (const char* b = std::getenv("TW_GAME_BINARY"); b && *b) return b;
  return TW_GAME_BINARY;
}

GameProcess::GameProcess(std::vector<std::string> args, const Launch& launch) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-e2e-stderr-XXXXXX").string();
  // mkstemp writes the chosen name into pattern itself, so errorFile_ is copied only afterwards.
  const int err = mkstemp(pattern.data());
  if (err < 0) throw std::runtime_error("mkstemp failed");
  errorFile_ = pattern;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 0, 1 and 2 survive the exec, while the O_CLOEXEC originals close. The child
  // therefore holds no copy of in[1], which would keep it from seeing its input end.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  const std::string binary = Binary();
  std::vector<std::string> full = {binary};
  if (launch.headless) full.push_back("--headless");
  if (launch.script) {
    full.push_back("--script");
    full.push_back("-");
  }
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of full, which must not change before the spawn.
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err);
  close(in[0]);
  // With this write end left open here, ReadLine would never see the end of the output.
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
  // Writing to a game that has gone then makes write fail, so Write returns false instead of the
  // signal ending the tests.
  signal(SIGPIPE, SIG_IGN);
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start the game");
  }
}

GameProcess::~GameProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (toChild_ >= 0) close(toChild_);
  if (fromChild_ >= 0) close(fromChild_);
  std::error_code ec;
  std::filesystem::remove(errorFile_, ec);
}

std::string GameProcess::ReadLine() {
  for (;;) {
    const size_t nl = buffer_.find('\n');
    // One read may bring several lines: after "a\nb\nc" this call returns "a", the next returns
    // "b" without reading, and "c" stays buffered until its newline comes.
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      transcript_.push_back(line);
      return line;
    }
    pollfd p{fromChild_, POLLIN, 0};
    // A generous bound: a reply that never comes fails the test instead of hanging it.
    if (poll(&p, 1, waitSeconds_ * 1000) <= 0) return {};
    char chunk[4096];
    const ssize_t n = read(fromChild_, chunk, sizeof chunk);
    if (n <= 0) return {};
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

bool GameProcess::Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of the text, so the loop goes on from the first unwritten byte.
    const ssize_t n = write(toChild_, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string GameProcess::SendRaw(const std::string& line) {
  if (!Write(line + "\n")) return {};
  return ReadLine();
}

nlohmann::json GameProcess::Send(const std::string& cmd, const nlohmann::json& args) {
  nlohmann::json req{{"id", nextId_++}, {"cmd", cmd}, {"args", args}};
  const std::string reply = SendRaw(req.dump());
  // With exceptions off, an empty or malformed reply is discarded and becomes a null value.
  auto j = nlohmann::json::parse(reply, nullptr, false);
  return j.is_discarded() ? nlohmann::json() : j;
}

int GameProcess::Finish() {
  close(toChild_);
  // Keeps the destructor from closing the descriptor again.
  toChild_ = -1;
  return WaitForExit();
}

int GameProcess::WaitForExit() {
  // A game that does not end in this time is stopped, and the test sees the failure code.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds_);
  // Reading on keeps the game from blocking on a full pipe. A ReadLine that times out ends past
  // the deadline, so it leads to the kill below.
  while (std::chrono::steady_clock::now() < deadline && !ReadLine().empty()) {
  }
  int status = 0;
  if (std::chrono::steady_clock::now() >= deadline) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return kNoExit;
  }
  waitpid(pid_, &status, 0);
  // The pid may be reused once reaped, so Signal and the destructor must not use it.
  pid_ = -1;
  // Death by signal 9 gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void GameProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

std::string GameProcess::ErrorOutput() const { return ReadWholeFile(errorFile_); }

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarnwick-e2e-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
