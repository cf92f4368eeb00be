/*
 * Runs the writer of each catalogue entry across several threads and collects what succeeded and
 * what failed. The workers share an atomic index that hands out entries and a mutex-guarded
 * report. An exception from one entry becomes a failure line while the others carry on, and the
 * report is returned after the joins.
 */
#include "Generator.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace assetgen {

GenerationReport generateAll(const AssetCatalogue& catalogue, const std::filesystem::path& outDir, unsigned threads) {
  const auto& entries = catalogue.entries();
  GenerationReport report;
  std::mutex reportMutex;
  std::atomic<std::size_t> next{0};

  auto work = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      const AssetEntry& entry = entries[i];
      std::filesystem::path file = outDir / entry.path;
      try {
        std::filesystem::create_directories(file.parent_path());
        // Write beside the target and rename, so an interrupted run never leaves half a file.
        std::filesystem::path temp = file;
        temp += ".part";
        entry.write(temp);
        std::filesystem::rename(temp, file);
        std::lock_guard lock(reportMutex);
        ++report.written;
      } catch (const std::exception& e) {
        std::lock_guard lock(reportMutex);
        report.failures.push_back(entry.path + ": " + e.what());
      }
    }
  };

  std::vector<std::thread> pool;
  // The calling thread works too, so counting starts at 1: four threads means three spawned, and 0
  // or 1 means none.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return report;
}

}  // namespace assetgen
