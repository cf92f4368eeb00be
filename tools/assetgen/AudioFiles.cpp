/*
 * Turns floating-point mono samples into sound files. Both encoders first convert to 16-bit
 * integers through one shared helper; the WAV path then writes its header and samples field by
 * field, while the MP3 path encodes the whole sound in memory and writes it in one go. Failures
 * surface as std::runtime_error.
 */
#include "AudioFiles.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

std::vector<std::int16_t> toInt16(const Pcm& pcm) {
  std::vector<std::int16_t> out(pcm.samples.size());
  std::transform(pcm.samples.begin(), pcm.samples.end(), out.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
  return out;
}

// Writes the lowest byte first whatever the host's byte order, as RIFF needs: 0x1234 goes out as
// 34 12.
template <typename T>
void put(std::ofstream& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

void writeAll(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

struct LameDeleter {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

}  // namespace

void writeWav(const Pcm& pcm, const std::filesystem::path& file) {
  std::vector<std::int16_t> data = toInt16(pcm);
  std::uint32_t dataBytes = static_cast<std::uint32_t>(data.size() * 2);
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  put<std::uint32_t>(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put<std::uint32_t>(out, 16);
  put<std::uint16_t>(out, 1);  // PCM
  put<std::uint16_t>(out, 1);  // mono
  put<std::uint32_t>(out, static_cast<std::uint32_t>(pcm.sampleRate));
  // Bytes per second, at two bytes for each mono sample: 44100 Hz gives 88200.
  put<std::uint32_t>(out, static_cast<std::uint32_t>(pcm.sampleRate * 2));
  put<std::uint16_t>(out, 2);
  put<std::uint16_t>(out, 16);
  out.write("data", 4);
  put<std::uint32_t>(out, dataBytes);
  for (std::int16_t s : data) put<std::uint16_t>(out, static_cast<std::uint16_t>(s));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeMp3(const Pcm& pcm, const std::filesystem::path& file) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_in_samplerate(lame.get(), pcm.sampleRate);
  lame_set_out_samplerate(lame.get(), pcm.sampleRate);
  lame_set_brate(lame.get(), 64);
  lame_set_quality(lame.get(), 5);
  lame_set_bWriteVbrTag(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed for " + file.string());

  std::vector<std::int16_t> data = toInt16(pcm);
  // Room for LAME's worst case of 1.25 bytes per sample plus 7200, and another 7200 for the flush;
  // 1000 samples get 15650 bytes.
  std::vector<unsigned char> mp3(data.size() * 5 / 4 + 7200 + 7200);
  int written = lame_encode_buffer(lame.get(), data.data(), data.data(), static_cast<int>(data.size()), mp3.data(),
                                   static_cast<int>(mp3.size()));
  if (written < 0) throw std::runtime_error("lame_encode_buffer failed for " + file.string());
  // The encoder holds samples back, so the flush appends the last frames right after those already
  // written; without it the end of the sound would be missing.
  int flushed = lame_encode_flush(lame.get(), mp3.data() + written, static_cast<int>(mp3.size()) - written);
  if (flushed < 0) throw std::runtime_error("lame_encode_flush failed for " + file.string());
  mp3.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(flushed));
  writeAll(file, mp3);
}

}  // namespace assetgen
