#pragma once
// The one table of every file the game loads: its path under the resource folder and how to make it.

#include "Canvas.h"
#include "Synth.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct AssetEntry {
  std::string path;
  std::function<void(const std::filesystem::path& file)> write;
};

class AssetCatalogue {
public:
  // The path must end in ".png".
  void addPicture(std::string path, std::function<Canvas()> draw);
  // Encoded by the path's extension: ".wav" as 16-bit PCM WAV, ".mp3" as MP3.
  void addSound(std::string path, std::function<Pcm()> synthesise);
  // Text or binary content written as is.
  void addBytes(std::string path, std::function<std::string()> content);
  // A file written by its own encoder.
  void addFile(std::string path, std::function<void(const std::filesystem::path&)> write);

  const std::vector<AssetEntry>& entries() const { return entries_; }

private:
  void add(std::string path, std::function<void(const std::filesystem::path&)> write);

  std::vector<AssetEntry> entries_;
  std::set<std::string> paths_;
};

}  // namespace assetgen
