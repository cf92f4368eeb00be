/*
 * Mixes enveloped oscillator tones and low-pass filtered noise into a sample buffer. A caller
 * creates silence, adds voices and bursts on top of each other, and normalises at the end, because
 * the sums are not limited to [-1, 1] on the way. Samples outside the buffer are dropped, or
 * folded back into it when wrapping.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace assetgen {
namespace {

double waveAt(Wave wave, double phase) {
  // Phase counts cycles, so just its fraction matters: 2.25 is a quarter of the way through a
  // cycle.
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return 1 - 4 * std::abs(p - 0.5);
    case Wave::Square: return p < 0.5 ? 1 : -1;
    case Wave::Saw: return 2 * p - 1;
  }
  return 0;
}

// Index of the sample at time t, or -1 when outside the buffer and not wrapping.
long sampleIndex(const Pcm& pcm, double t, bool wrap) {
  long n = static_cast<long>(pcm.samples.size());
  long i = static_cast<long>(std::lround(t * pcm.sampleRate));
  // The remainder of a negative index is negative in C++, hence the second step: -1 with n = 10
  // becomes 9. Callers rule out n = 0 first.
  if (wrap) return ((i % n) + n) % n;
  return (i >= 0 && i < n) ? i : -1;
}

}  // namespace

Pcm Pcm::silence(int sampleRate, double seconds) {
  Pcm pcm;
  pcm.sampleRate = sampleRate;
  pcm.samples.assign(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f);
  return pcm;
}

double Envelope::level(double t, double noteLength) const {
  if (t < 0) return 0;
  double held;
  if (t < attack)
    held = t / attack;
  else if (t < attack + decay)
    held = 1 - (1 - sustain) * (t - attack) / decay;
  else
    held = sustain;
  if (t <= noteLength) return held;
  double r = (t - noteLength) / release;
  // Release fades from the level reached at the note's end, so a note cut off during its attack
  // does not jump. The inner call has t equal to noteLength and returns above, which ends the
  // recursion.
  return r >= 1 ? 0 : level(noteLength, noteLength) * (1 - r);
}

double midiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void addVoice(Pcm& pcm, double start, double length, const Voice& v, bool wrap) {
  if (pcm.samples.empty()) return;
  double total = length + v.env.release;
  long count = static_cast<long>(total * pcm.sampleRate);
  double phase = 0;
  double dt = 1.0 / pcm.sampleRate;
  for (long k = 0; k < count; ++k) {
    double t = k * dt;
    double glide = std::min(1.0, t / std::max(length, dt));
    // The glide is even in pitch: 440 to 880 Hz passes 622 Hz halfway. Both frequencies must be
    // positive.
    double f = v.freqStart * std::pow(v.freqEnd / v.freqStart, glide);
    if (v.vibratoHz > 0) f *= std::pow(2.0, v.vibratoCents / 1200 * std::sin(2 * M_PI * v.vibratoHz * t));
    // Summing the phase avoids the clicks that f * t would cause while f changes.
    phase += f * dt;
    long i = sampleIndex(pcm, start + t, wrap);
    if (i < 0) continue;
    pcm.samples[i] += static_cast<float>(v.amp * v.env.level(t, length) * waveAt(v.wave, phase));
  }
}

void addNoise(Pcm& pcm, double start, double length, const NoiseBurst& n, bool wrap) {
  if (pcm.samples.empty()) return;
  std::mt19937 rng(n.seed);
  std::uniform_real_distribution<double> white(-1, 1);
  double total = length + n.env.release;
  long count = static_cast<long>(total * pcm.sampleRate);
  double dt = 1.0 / pcm.sampleRate;
  double y = 0;
  for (long k = 0; k < count; ++k) {
    double t = k * dt;
    double glide = std::min(1.0, t / std::max(length, dt));
    double cutoff = n.cutoffStart * std::pow(n.cutoffEnd / n.cutoffStart, glide);
    // At 22050 Hz a cutoff of 4000 gives alpha of about 0.68.
    double alpha = 1 - std::exp(-2 * M_PI * cutoff * dt);
    y += alpha * (white(rng) - y);
    long i = sampleIndex(pcm, start + t, wrap);
    if (i < 0) continue;
    pcm.samples[i] += static_cast<float>(n.amp * n.env.level(t, length) * y);
  }
}

void normalise(Pcm& pcm, double peak) {
  float top = 0;
  for (float s : pcm.samples) top = std::max(top, std::abs(s));
  // A silent buffer stays as it is; scaling it would divide by zero.
  if (top <= 0) return;
  float k = static_cast<float>(peak / top);
  for (float& s : pcm.samples) s *= k;
}

}  // namespace assetgen
