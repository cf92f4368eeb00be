#pragma once
// Our own sound synthesis: oscillators, envelopes and filtered noise mixed into a mono buffer.

#include <cstdint>
#include <vector>

namespace assetgen {

struct Pcm {
  int sampleRate = 22050;
  std::vector<float> samples;  // mono, nominally within [-1, 1]

  static Pcm silence(int sampleRate, double seconds);
  double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay to the sustain level, hold, release after the note's length.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.1;
  double level(double t, double noteLength) const;
};

struct Voice {
  Wave wave = Wave::Sine;
  double freqStart = 440;
  double freqEnd = 440;  // exponential glide over the note
  double amp = 0.5;
  Envelope env;
  double vibratoHz = 0;
  double vibratoCents = 0;
};

struct NoiseBurst {
  double amp = 0.5;
  Envelope env;
  double cutoffStart = 4000;  // one-pole low-pass cutoff in Hz, gliding to cutoffEnd
  double cutoffEnd = 4000;
  std::uint32_t seed = 1;
};

double midiToHz(double midiNote);

// With wrap, samples past the end continue at the start, so loops stay seamless.
void addVoice(Pcm& pcm, double start, double length, const Voice& voice, bool wrap = false);
void addNoise(Pcm& pcm, double start, double length, const NoiseBurst& noise, bool wrap = false);

// Scales the buffer so that its largest sample has the given magnitude.
void normalise(Pcm& pcm, double peak);

}  // namespace assetgen
