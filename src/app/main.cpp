#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
  Options options;
  if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
  Program program(std::move(options));
  return program.Run();
}
