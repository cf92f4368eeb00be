// updraft_assetgen --out DIR [--jobs N]: draws every picture and synthesises every sound of the game.

#include "Families.h"
#include "Generator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

namespace {

// Returns the exit code for a wrong command line, so main can end with it directly.
int usage() {
  std::fprintf(stderr, "usage: updraft_assetgen --out DIR [--jobs N] [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  // hardware_concurrency may return 0 when it cannot tell, so the default is held at 2 or more.
  unsigned jobs = std::max(2u, std::thread::hardware_concurrency());
  bool listOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A flag that takes a value needs one after it: a trailing --out matches no branch and ends in
    // usage. For --jobs, atoi reads abc as 0, which the lower bound turns into 1.
    if (arg == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (arg == "--jobs" && i + 1 < argc)
      jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    else if (arg == "--list")
      listOnly = true;
    else
      return usage();
  }

  try {
    assetgen::AssetCatalogue catalogue = assetgen::buildCatalogue();
    // Listing comes before the check for --out, since it writes no files and needs no directory.
    if (listOnly) {
      for (const auto& entry : catalogue.entries()) std::printf("%s\n", entry.path.c_str());
      return 0;
    }
    if (out.empty()) return usage();

    auto start = std::chrono::steady_clock::now();
    assetgen::GenerationReport report = assetgen::generateAll(catalogue, out, jobs);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& failure : report.failures) std::fprintf(stderr, "assetgen: %s\n", failure.c_str());
    std::printf("assetgen: wrote %zu of %zu files to %s in %.1f s\n", report.written, catalogue.entries().size(),
                out.c_str(), seconds);
    // A single failure is enough for exit code 1, even when other files were written.
    return report.failures.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
}
