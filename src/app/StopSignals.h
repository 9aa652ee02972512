#pragma once

// SIGINT and SIGTERM ask the frame loop to end, so the run stops at a frame boundary, saves and
// says how far it got. A second signal while the first is handled ends the process at once.
// Installed before the window backend starts, so it is the handler in every mode.
class StopSignals final {
 public:
  static void Install();
  // Puts the previous handlers back.
  static void Uninstall();
  // The signal that asked to stop, or 0.
  [[nodiscard]] static int Received();
  [[nodiscard]] static const char* Name(int signal);
};
