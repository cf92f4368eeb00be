// The short effects: taps, countdown beeps, the crash, the boost, stars, magnet and shield.

#include "Families.h"
#include "Synth.h"

namespace assetgen {
namespace {

constexpr int kEffectRate = 44100;

// Envelope for very short sounds. Callers pass the same number here as the length of the note, so
// the two should be changed together.
Envelope pluck(double decay) { return {0.002, decay, 0.0, 0.02}; }

// A falling sine gives the tap its body, and a noise burst of 0.01 s adds the sharp edge at its
// start.
Pcm click() {
  Pcm p = Pcm::silence(kEffectRate, 0.12);
  addVoice(p, 0, 0.05, {Wave::Sine, 1500, 700, 0.8, pluck(0.05)});
  addNoise(p, 0, 0.01, {0.3, pluck(0.01), 6000, 3000, 3});
  // Normalising comes after the last layer because it needs the finished mix; the levels given to
  // the layers therefore matter mainly relative to each other.
  normalise(p, 0.8);
  return p;
}

Pcm startChime() {
  Pcm p = Pcm::silence(kEffectRate, 0.8);
  double notes[4] = {72, 76, 79, 84};
  // The notes of a rising major chord start 0.08 s apart and overlap. The last runs from 0.24 to
  // 0.49 s, which leaves the rest of the 0.8 s buffer for its tail.
  for (int i = 0; i < 4; ++i)
    addVoice(p, i * 0.08, 0.25, {Wave::Triangle, midiToHz(notes[i]), midiToHz(notes[i]), 0.5, {0.005, 0.2, 0.3, 0.2}});
  normalise(p, 0.85);
  return p;
}

Pcm closePop() {
  Pcm p = Pcm::silence(kEffectRate, 0.2);
  addVoice(p, 0, 0.06, {Wave::Sine, 900, 500, 0.7, pluck(0.06)});
  // Starts just as the first tone ends and glides through a lower range, so the two read as one
  // falling pop.
  addVoice(p, 0.06, 0.08, {Wave::Sine, 600, 330, 0.6, pluck(0.08)});
  normalise(p, 0.8);
  return p;
}

Pcm countdownBeep(double midi, double length) {
  // The extra 0.1 s leaves room after the note for its fade, whatever length is asked for.
  Pcm p = Pcm::silence(kEffectRate, length + 0.1);
  Envelope e{0.005, 0.05, 0.6, 0.08};
  addVoice(p, 0, length, {Wave::Square, midiToHz(midi), midiToHz(midi), 0.25, e});
  // Twelve semitones up is one octave, so this sine brightens the square wave without adding a new
  // note.
  addVoice(p, 0, length, {Wave::Sine, midiToHz(midi + 12), midiToHz(midi + 12), 0.3, e});
  normalise(p, 0.75);
  return p;
}

Pcm explosion() {
  Pcm p = Pcm::silence(kEffectRate, 1.3);
  // The blast is a long noise sweeping from bright to dull over a sine that drops from 130 to 38
  // Hz. A second noise follows at 0.12 s, with another seed so that it doesn't repeat the first.
  addNoise(p, 0, 1.0, {0.9, {0.002, 0.4, 0.3, 0.3}, 3500, 150, 7});
  addVoice(p, 0, 0.5, {Wave::Sine, 130, 38, 0.9, {0.002, 0.3, 0.2, 0.2}});
  addNoise(p, 0.12, 0.5, {0.5, {0.002, 0.3, 0.1, 0.2}, 1800, 200, 8});
  normalise(p, 0.9);
  return p;
}

Pcm whoosh() {
  Pcm p = Pcm::silence(kEffectRate, 1.0);
  // Noise and saw both sweep upwards over the same 0.8 s, the reverse of the explosion's fall,
  // which gives a sense of speeding up.
  addNoise(p, 0, 0.8, {0.7, {0.15, 0.4, 0.4, 0.2}, 400, 7000, 11});
  addVoice(p, 0, 0.8, {Wave::Saw, 180, 900, 0.18, {0.1, 0.4, 0.5, 0.2}});
  normalise(p, 0.8);
  return p;
}

Pcm coin() {
  Pcm p = Pcm::silence(kEffectRate, 0.35);
  addVoice(p, 0, 0.06, {Wave::Sine, midiToHz(83), midiToHz(83), 0.5, {0.002, 0.06, 0.5, 0.05}});
  // The second note is five semitones higher and begins at 0.06 s, exactly where the first ends.
  addVoice(p, 0.06, 0.2, {Wave::Sine, midiToHz(88), midiToHz(88), 0.55, {0.002, 0.2, 0.2, 0.1}});
  normalise(p, 0.75);
  return p;
}

Pcm magnetHum() {
  Pcm p = Pcm::silence(kEffectRate, 0.8);
  Voice v{Wave::Square, 220, 440, 0.25, {0.02, 0.3, 0.6, 0.15}, 14, 60};
  addVoice(p, 0, 0.6, v);
  // Both ends of this glide are double those of the square voice, so the two stay an octave apart
  // during the whole sweep.
  addVoice(p, 0, 0.6, {Wave::Sine, 440, 880, 0.3, {0.02, 0.3, 0.6, 0.15}, 14, 60});
  normalise(p, 0.75);
  return p;
}

Pcm shieldShimmer() {
  Pcm p = Pcm::silence(kEffectRate, 0.8);
  double notes[3] = {84, 88, 91};
  // Three voices enter 0.05 s apart, and each slides up two semitones, so the chord keeps its
  // shape as it rises.
  for (int i = 0; i < 3; ++i)
    addVoice(p, i * 0.05, 0.45,
             {Wave::Sine, midiToHz(notes[i]), midiToHz(notes[i] + 2), 0.35, {0.06, 0.2, 0.5, 0.2}, 7, 25});
  normalise(p, 0.75);
  return p;
}

}  // namespace

void addSoundEffects(AssetCatalogue& catalogue) {
  catalogue.addSound("Music/btn_click.mp3", click);
  catalogue.addSound("Music/btn_start.mp3", startChime);
  catalogue.addSound("Music/button_close.wav", closePop);
  // The two beeps share one generator: the second is seven semitones higher and more than twice as
  // long, which sets it apart from the first.
  catalogue.addSound("Music/time_1.wav", [] { return countdownBeep(81, 0.18); });
  catalogue.addSound("Music/time_2.wav", [] { return countdownBeep(88, 0.45); });
  catalogue.addSound("Music/dead_bombom.mp3", explosion);
  catalogue.addSound("Music/speed_up.mp3", whoosh);
  catalogue.addSound("Music/gold.wav", coin);
  catalogue.addSound("Music/magnet.mp3", magnetHum);
  catalogue.addSound("Music/shield.wav", shieldShimmer);
}

}  // namespace assetgen
