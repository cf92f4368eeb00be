/*
 * Collects output paths paired with functions that make the files. The adders wrap a drawing,
 * synthesis or content function in a writer and pass it to add(), so nothing is drawn or encoded
 * until an entry's write is called. Entries keep the order in which they were added.
 */
#include "AssetCatalogue.h"

#include "AudioFiles.h"

#include <fstream>
#include <stdexcept>

namespace assetgen {
namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void AssetCatalogue::add(std::string path, std::function<void(const std::filesystem::path&)> write) {
  // The path is copied into the set before it is moved away, so a duplicate throws and entries_
  // stays unchanged.
  if (!paths_.insert(path).second) throw std::logic_error("asset listed twice: " + path);
  entries_.push_back({std::move(path), std::move(write)});
}

void AssetCatalogue::addPicture(std::string path, std::function<Canvas()> draw) {
  if (!endsWith(path, ".png")) throw std::logic_error("a picture must be a .png: " + path);
  add(std::move(path), [draw = std::move(draw)](const std::filesystem::path& file) { draw().writePng(file); });
}

void AssetCatalogue::addWordedPicture(const std::string& path, const std::function<Canvas(const Edition&)>& draw) {
  // For "a.png" this lists "a.png" and "en/a.png". Each lambda keeps its own copy of draw, because
  // it outlives this call.
  addPicture(path, [draw] { return draw(Edition{false}); });
  addPicture(kEnglishFolder + path, [draw] { return draw(Edition{true}); });
}

void AssetCatalogue::addSound(std::string path, std::function<Pcm()> synthesise) {
  bool wav = endsWith(path, ".wav");
  if (!wav && !endsWith(path, ".mp3")) throw std::logic_error("a sound must be .wav or .mp3: " + path);
  add(std::move(path), [wav, synthesise = std::move(synthesise)](const std::filesystem::path& file) {
    Pcm pcm = synthesise();
    wav ? writeWav(pcm, file) : writeMp3(pcm, file);
  });
}

void AssetCatalogue::addBytes(std::string path, std::function<std::string()> content) {
  add(std::move(path), [content = std::move(content)](const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    std::string bytes = content();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both
    // opening and writing.
    if (!out) throw std::runtime_error("cannot write " + file.string());
  });
}

void AssetCatalogue::addFile(std::string path, std::function<void(const std::filesystem::path&)> write) {
  add(std::move(path), std::move(write));
}

}  // namespace assetgen
