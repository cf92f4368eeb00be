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

// Which edition a picture with words in it is drawn for.
struct Edition {
  bool english = false;
  // The words of this edition.
  std::string say(std::string chinese, std::string inEnglish) const {
    return english ? std::move(inEnglish) : std::move(chinese);
  }
};

// The folder under the resources where the English edition's pictures stand in for the others.
inline constexpr const char* kEnglishFolder = "en/";

struct AssetEntry {
  std::string path;
  std::function<void(const std::filesystem::path& file)> write;
};

class AssetCatalogue {
 public:
  // The path must end in ".png".
  void addPicture(std::string path, std::function<Canvas()> draw);
  // A picture with words in it, once per edition: at `path` in Chinese, and at the same path
  // under the English folder in English.
  void addWordedPicture(const std::string& path, const std::function<Canvas(const Edition&)>& draw);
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
