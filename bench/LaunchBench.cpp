// Launch of the real game program in a window (needs a display: run under xvfb-run on a machine
// without one): from starting the process to its first frame, and to the run's first frame, timed
// from outside so that loading the shared libraries counts too. The program says when with
// --profile-startup.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
  double firstFrameMs = 0;
  double runDrawnMs = 0;
};

// Starts the program straight in a run and reads its profile lines as they come.
bool launchOnce(const std::string& dataDir, Launch& out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string program = UPDRAFT_DRIVER;
  std::vector<std::string> args{program, "--server",          "none",       "--start-scene", "kSceneGame", "--seconds",
                                "0.4",   "--profile-startup", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return false;
  }
  FILE* err = fdopen(pipeFds[0], "r");
  char line[512];
  auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  while (err && std::fgets(line, sizeof line, err)) {
    const std::string l = line;
    if (l.find("startup: first frame") != std::string::npos) out.firstFrameMs = since();
    if (l.find("startup: kSceneGame drawn") != std::string::npos) out.runDrawnMs = since();
  }
  if (err) std::fclose(err);
  int status = 0;
  waitpid(pid, &status, 0);
  return out.firstFrameMs > 0 && out.runDrawnMs > 0;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const auto dataDir = std::filesystem::temp_directory_path() / ("updraft-bench-launch-" + std::to_string(getpid()));
  std::vector<double> firstFrames, runsDrawn;
  for (auto _ : state) {
    Launch l;
    if (!launchOnce(dataDir.string(), l)) {
      state.SkipWithError("the program did not report its first frames");
      break;
    }
    state.SetIterationTime(l.firstFrameMs / 1e3);
    firstFrames.push_back(l.firstFrameMs);
    runsDrawn.push_back(l.runDrawnMs);
  }
  std::filesystem::remove_all(dataDir);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  };
  state.counters["first_frame_median_ms"] = median(firstFrames);
  state.counters["run_drawn_median_ms"] = median(runsDrawn);
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
