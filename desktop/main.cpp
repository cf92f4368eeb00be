/*
 * Reads the command line and hands over to one mode, whose result becomes the exit code. Version
 * is tested first, then help, then the verify worker; otherwise the game runs.
 */
#include <cstdio>

#include "DriverOptions.h"
#include "GameProgram.h"
#include "VerifyWorker.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = parseDriverOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "updraft: %s (updraft --help lists the options)\n", error.c_str());
    return GameProgram::kBadSetting;
  }
  if (options->version) {
    std::printf("updraft %s\n", UPDRAFT_VERSION);
    return 0;
  }
  if (options->help) {
    std::printf("%s", driverUsage());
    return 0;
  }
  if (options->verifyWorker) return runVerifyWorker(*options);
  GameProgram program(std::move(*options));
  return program.run();
}
