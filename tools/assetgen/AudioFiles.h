#pragma once
// Encoders for the two sound formats the game loads.

#include "Synth.h"

#include <filesystem>

namespace assetgen {

// 16-bit PCM mono RIFF/WAVE.
void writeWav(const Pcm& pcm, const std::filesystem::path& file);
// MPEG audio layer III, mono, constant bit rate, through libmp3lame.
void writeMp3(const Pcm& pcm, const std::filesystem::path& file);

}  // namespace assetgen
