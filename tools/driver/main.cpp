/*
 * Parses the command line and hands the options to GameProgram, whose run() gives the exit code; a
 * parse failure gives 2.
 */
#include <cstdio>

#include "DriverOptions.h"
#include "GameProgram.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = parseDriverOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "updraft: %s\n%s", error.c_str(), driverUsage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", driverUsage());
    return 0;
  }
  GameProgram program(std::move(*options));
  return program.run();
}
