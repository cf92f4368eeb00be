// Ten background loops, each its own key, tempo, mode and timbre: pad chords, bass, arpeggio,
// a lead phrase and light drums, every note wrapping round the loop so the seam is silent.

#include "Families.h"
#include "Synth.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace assetgen {
namespace {

constexpr int kMusicRate = 22050;

struct TrackPlan {
  int root;  // MIDI note of the key
  double bpm;
  int bars;  // 4/4 bars; the loop is bars x 4 beats long
  bool minor;
  std::vector<int> progression;  // scale degrees (0-based) of the chord of each bar, repeated
  Wave leadWave;
  Wave arpWave;
  std::uint32_t seed;
};

const TrackPlan kTracks[10] = {
    {57, 96, 8, false, {0, 4, 5, 3}, Wave::Triangle, Wave::Square, 1},     // 20 s
    {60, 108, 10, false, {0, 5, 3, 4}, Wave::Sine, Wave::Triangle, 2},     // 22.2 s
    {62, 88, 8, true, {0, 5, 2, 6}, Wave::Triangle, Wave::Sine, 3},        // 21.8 s
    {55, 120, 12, false, {0, 3, 4, 0}, Wave::Square, Wave::Triangle, 4},   // 24 s
    {64, 100, 8, true, {0, 3, 6, 4}, Wave::Sine, Wave::Square, 5},         // 19.2 s
    {53, 112, 10, false, {0, 4, 3, 5}, Wave::Triangle, Wave::Saw, 6},      // 21.4 s
    {59, 92, 8, true, {0, 6, 5, 4}, Wave::Sine, Wave::Triangle, 7},        // 20.9 s
    {61, 126, 12, false, {0, 5, 4, 3}, Wave::Triangle, Wave::Square, 8},   // 22.9 s
    {58, 84, 8, true, {0, 2, 5, 4}, Wave::Sine, Wave::Sine, 9},            // 22.9 s
    {63, 104, 10, false, {0, 3, 5, 4}, Wave::Square, Wave::Triangle, 10},  // 23.1 s
};

int scaleNote(const TrackPlan& t, int degree) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - octave * 7;
  return t.root + 12 * octave + (t.minor ? minor : major)[d];
}

// One bar of the track: the pad's chord, the bass, the arpeggio, the lead's phrase in the bars
// that carry it, and the drums.
void addBar(Pcm& p, const TrackPlan& t, int bar, double beat, const std::vector<int>& phrase) {
  static const Envelope pad{0.4, 0.5, 0.7, 0.6}, bass{0.01, 0.2, 0.6, 0.1}, arp{0.005, 0.15, 0.2, 0.08},
      lead{0.03, 0.2, 0.6, 0.15};
  int chord = t.progression[bar % t.progression.size()];
  double barStart = bar * 4 * beat;
  for (int k = 0; k < 3; ++k) {
    double f = midiToHz(scaleNote(t, chord + 2 * k) - 12);
    addVoice(p, barStart, 4 * beat - 0.3, {Wave::Triangle, f, f, 0.09, pad}, true);
  }
  double root = midiToHz(scaleNote(t, chord) - 24);
  for (int b = 0; b < 4; b += 2)
    addVoice(p, barStart + b * beat, beat * 1.5, {Wave::Sine, root, root, 0.32, bass}, true);
  for (int e = 0; e < 8; ++e) {
    double f = midiToHz(scaleNote(t, chord + 2 * (e % 4 == 3 ? 1 : e % 4)));
    addVoice(p, barStart + e * beat / 2, beat / 2.5, {t.arpWave, f, f, 0.07, arp}, true);
  }
  if (bar % 2 == 1 || bar >= t.bars / 2) {
    for (int n = 0; n < 4; ++n) {
      int d = phrase[(bar % 2) * 4 + n] + (bar >= t.bars / 2 && n == 3 ? 1 : 0);
      double f = midiToHz(scaleNote(t, d));
      addVoice(p, barStart + n * beat, beat * 0.85, {t.leadWave, f, f, 0.14, lead, 5, 12}, true);
    }
  }
  for (int b = 0; b < 4; ++b) {
    double at = barStart + b * beat;
    if (b % 2 == 0)
      addVoice(p, at, 0.12, {Wave::Sine, 110, 45, 0.45, {0.001, 0.12, 0, 0.02}}, true);
    else
      addNoise(p, at, 0.08, {0.18, {0.001, 0.08, 0, 0.02}, 2500, 1500, t.seed * 31 + bar * 4 + b}, true);
    addNoise(p, at + beat / 2, 0.03, {0.08, {0.001, 0.03, 0, 0.01}, 9000, 9000, t.seed * 17 + bar * 4 + b}, true);
  }
}

Pcm composeTrack(const TrackPlan& t) {
  double beat = 60.0 / t.bpm;
  Pcm p = Pcm::silence(kMusicRate, t.bars * 4 * beat);
  std::mt19937 rng(t.seed);
  std::uniform_int_distribution<int> step(-2, 2);

  // A two-bar lead phrase, played over the first and the second half with a small change.
  std::vector<int> phrase;
  int degree = 7;
  for (int i = 0; i < 8; ++i) {
    degree = std::clamp(degree + step(rng), 4, 12);
    phrase.push_back(degree);
  }
  for (int bar = 0; bar < t.bars; ++bar) addBar(p, t, bar, beat, phrase);
  normalise(p, 0.8);
  return p;
}

}  // namespace

void addMusicTracks(AssetCatalogue& catalogue) {
  for (int i = 0; i < 10; ++i)
    catalogue.addSound("Music/bgm_" + std::to_string(i + 1) + ".mp3", [i] { return composeTrack(kTracks[i]); });
}

}  // namespace assetgen
