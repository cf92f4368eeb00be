#pragma once
// Writes every catalogue entry under the output folder, spread over worker threads.

#include "AssetCatalogue.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct GenerationReport {
  std::size_t written = 0;
  std::vector<std::string> failures;  // "path: reason"
};

GenerationReport generateAll(const AssetCatalogue& catalogue, const std::filesystem::path& outDir, unsigned threads);

}  // namespace assetgen
