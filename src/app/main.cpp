#include "app/Options.h"
#include "app/Program.h"
#include "engine/platform/StartupTimeline.h"

int main(int argc, char** argv) {
  // Reads the process's start time before anything else runs.
  engine::StartupTimeline::Global().MarkAt("main", engine::StartupTimeline::Clock::now());
  Options options;
  if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
  Program program(std::move(options));
  return program.Run();
}
