#include "core/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fiber.h>
#endif

#include "platform/Log.h"
#include "platform/script/Script.h"

namespace slots {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = SoundClips::kSampleRate;

struct Buffer {
  std::vector<float> s;
  explicit Buffer(double seconds) : s(Length(seconds)) {}
  static size_t Length(double seconds) { return static_cast<size_t>(seconds * kRate); }
  double seconds() const { return static_cast<double>(s.size()) / kRate; }
};

// Linear attack, then exponential decay with time constant `decay`.
double Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Called every few thousand samples while set: the page makes clips in slices of a few
// milliseconds, and this is where a slice hands the frame back.
void (*checkIn)() = nullptr;
constexpr size_t kCheckInSamples = 2048;

// Samples from `start` until the envelope has died away (or the buffer ends).
template <class F>
void Render(Buffer& b, double start, double decay, F&& sample) {
  const auto first = static_cast<size_t>(std::max(0.0, start) * kRate);
  const auto last = std::min(b.s.size(), static_cast<size_t>((start + decay * 9 + 0.01) * kRate));
  for (size_t from = first; from < last; from += kCheckInSamples) {
    if (checkIn) checkIn();
    const size_t to = std::min(last, from + kCheckInSamples);
    for (size_t i = from; i < to; ++i) b.s[i] += static_cast<float>(sample(i / kRate - start));
  }
}

// A sine whose pitch glides from `f0` to `f1` over `glide` seconds.
void Sine(Buffer& b, double start, double f0, double f1, double glide, double amp, double attack,
          double decay) {
  double phase = 0;
  Render(b, start, decay, [&](double t) {
    const double f = glide > 0 && t < glide ? f0 + (f1 - f0) * std::max(t, 0.0) / glide : f1;
    phase += 2 * kPi * f / kRate;
    return amp * Envelope(t, attack, decay) * std::sin(phase);
  });
}

// A bell: frequency modulation with an inharmonic ratio, the brightness
// fading faster than the tone.
void Bell(Buffer& b, double start, double freq, double amp, double decay, double ratio = 3.5,
          double index = 1.6) {
  Render(b, start, decay, [&](double t) {
    const double env = Envelope(t, 0.002, decay);
    const double mod = index * std::exp(-t / (decay * 0.35)) * std::sin(2 * kPi * freq * ratio * t);
    const double tone = std::sin(2 * kPi * freq * t + mod) + 0.25 * std::sin(4 * kPi * freq * t);
    return amp * env * tone;
  });
}

// A warm tone from a few harmonics, with a gentle vibrato.
void Organ(Buffer& b, double start, double freq, double amp, double attack, double decay) {
  Render(b, start, decay, [&](double t) {
    const double f = freq * (1 + 0.003 * std::sin(2 * kPi * 5.5 * t));
    const double w = 2 * kPi * f * t;
    const double tone = std::sin(w) + 0.4 * std::sin(2 * w) + 0.15 * std::sin(3 * w);
    return amp * Envelope(t, attack, decay) * tone / 1.55;
  });
}

// Repeatable white noise, so every start-up makes the same clips.
struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }
};

// A band-pass filter (constant peak gain) for shaping noise.
struct BandPass {
  double b0, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(double centre, double q) {
    const double w = 2 * kPi * centre / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A burst of band-passed noise: clicks, slaps, swishes.
void NoiseBurst(Buffer& b, Noise& n, double start, double centre, double q, double amp,
                double attack, double decay) {
  BandPass f(centre, q);
  Render(b, start, decay, [&](double t) { return amp * Envelope(t, attack, decay) * f(n.Next()); });
}

// A coin: three inharmonic partials, quickly gone.
void Clink(Buffer& b, double start, double freq, double amp, double decay) {
  Render(b, start, decay, [&](double t) {
    const double w = 2 * kPi * freq * t;
    const double tone = std::sin(w) + 0.5 * std::exp(-t / (decay * 0.6)) * std::sin(2.76 * w) +
                        0.25 * std::exp(-t / (decay * 0.3)) * std::sin(5.4 * w);
    return amp * Envelope(t, 0.0008, decay) * tone;
  });
}

double Note(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}
// Semitones from A4.
constexpr int G4 = -2, C5 = 3, E5 = 7, G5 = 10, C6 = 15, E6 = 19, G6 = 22, B5 = 14;

void Move(Buffer& b) {
  Sine(b, 0, 1320, 1100, 0.02, 0.5, 0.002, 0.014);
  Sine(b, 0, 660, 660, 0, 0.2, 0.002, 0.02);
}

void CardPlace(Buffer& b) {
  Noise n{11};
  NoiseBurst(b, n, 0, 4200, 0.9, 0.25, 0.05, 0.012);     // the swish through the air
  NoiseBurst(b, n, 0.055, 2400, 0.8, 0.9, 0.001, 0.02);  // the slap on the felt
  Sine(b, 0.055, 190, 150, 0.03, 0.35, 0.001, 0.02);
}

void ReelStop(Buffer& b) {
  Noise n{23};
  Sine(b, 0, 160, 70, 0.06, 0.8, 0.001, 0.045);
  NoiseBurst(b, n, 0, 1800, 1.0, 0.45, 0.0005, 0.007);
  Bell(b, 0.004, 1244.5, 0.1, 0.05);
}

void SpinStart(Buffer& b) {
  Noise n{5};
  NoiseBurst(b, n, 0, 3000, 1.2, 0.5, 0.0005, 0.008);  // the lever
  Sine(b, 0.01, 220, 880, 0.28, 0.3, 0.03, 0.14);
  Bell(b, 0.2, Note(E6), 0.3, 0.09);
}

// One second that repeats: every periodic part has whole cycles in it, and
// the noise is cross-faded across the seam.
void ReelSpin(Buffer& b) {
  constexpr double kFade = 0.12;
  Buffer x(b.seconds() + kFade);
  Noise n{42};
  BandPass whirr(650, 0.6);
  for (size_t i = 0; i < x.s.size(); ++i) {
    const double t = i / kRate;
    const double wobble = 0.75 + 0.25 * std::sin(2 * kPi * 4 * t);
    x.s[i] = static_cast<float>(0.32 * wobble * whirr(n.Next()));
  }
  const auto fade = static_cast<size_t>(kFade * kRate);
  for (size_t i = 0; i < b.s.size(); ++i) {
    if (i < fade) {
      const double w = static_cast<double>(i) / fade;
      b.s[i] = static_cast<float>(x.s[i] * std::sqrt(w) + x.s[i + b.s.size()] * std::sqrt(1 - w));
    } else {
      b.s[i] = x.s[i];
    }
  }
  for (int k = 0; k < 20; ++k) {  // symbols rattling past
    const double at = k * 0.05;
    NoiseBurst(b, n, at, 2300, 1.5, 0.3, 0.0005, 0.005);
    Sine(b, at, 900, 900, 0, 0.08, 0.0005, 0.008);
  }
  Render(b, 0, 100, [](double t) { return 0.06 * std::sin(2 * kPi * 60 * t); });
}

void SpinStop(Buffer& b) {
  Bell(b, 0, Note(G5), 0.35, 0.16);
  Bell(b, 0.09, Note(C6), 0.35, 0.2);
}

void Win1(Buffer& b) {
  const int notes[] = {C5, E5, G5, C6, E6};
  for (int i = 0; i < 5; ++i) Bell(b, i * 0.07, Note(notes[i]), 0.26, 0.16);
  for (int note : {C6, E6, G6}) Organ(b, 0.36, Note(note), 0.12, 0.01, 0.28);
}

void Win0(Buffer& b) {
  for (int note : {G4, C5}) Organ(b, 0, Note(note), 0.22, 0.008, 0.07);
  for (int note : {C5, E5, G5}) Organ(b, 0.15, Note(note), 0.2, 0.015, 0.26);
  Bell(b, 0.15, Note(C6), 0.12, 0.2);
}

void SlotCoins(Buffer& b) {
  Noise n{7};
  // Dense at first, thinning out, as coins pour into a tray.
  double t = 0;
  for (int k = 0; k < 28 && t < 1.25; ++k) {
    Clink(b, t, n.Uniform(2600, 4200), n.Uniform(0.12, 0.26), n.Uniform(0.035, 0.07));
    t += 0.025 + 0.0016 * k * k * 0.12 + n.Uniform(0, 0.02);
  }
}

void BicycleWheel(Buffer& b) {
  // A free-wheel ratchet: it picks up speed and then ticks evenly, so it fits a
  // turn of any length (it is stopped when the wheel stops).
  Noise n{99};
  double t = 0;
  while (t < 5.9) {
    const double rate = t < 0.35 ? 6 + 8 * t / 0.35 : 14 * (1 + 0.08 * n.Next());
    const double amp = 0.45 * (0.85 + 0.15 * n.Next());
    NoiseBurst(b, n, t, 3400, 2.0, amp, 0.0003, 0.004);
    Sine(b, t, 1800, 1800, 0, amp * 0.3, 0.0003, 0.005);
    t += 1.0 / rate;
  }
  BandPass hiss(500, 0.7);
  Render(b, 0, 100, [&](double s) { return 0.05 * Envelope(s, 0.3, 100) * hiss(n.Next()); });
}

void LevelUp(Buffer& b) {
  Noise n{3};
  const int notes[] = {G4, C5, E5, G5, C6, E6, G6};
  for (int i = 0; i < 7; ++i) Bell(b, i * 0.06, Note(notes[i]), 0.22, 0.15);
  for (int k = 0; k < 10; ++k)  // sparkle
  {
    const double f = n.Uniform(3000, 5200);
    Sine(b, 0.4 + k * 0.06, f, f, 0, 0.07, 0.001, 0.03);
  }
  for (int note : {C5, E5, G5, B5 + 1}) Organ(b, 0.42, Note(note), 0.1, 0.02, 0.3);
}

// --- music: loops made of a few bars, and the bonus sting

constexpr int kLoopBeats = 16;

double LoopSeconds(double bpm) {
  return 60.0 / bpm * kLoopBeats;
}

// A loop of `b`'s length at `bpm`: what still rings past the end is folded onto
// the start, so the loop repeats without a seam.
template <class F>
void MusicLoop(Buffer& b, double bpm, F&& compose) {
  Buffer x(b.seconds() + 2.5);
  compose(x, 60.0 / bpm);
  for (size_t i = 0; i < x.s.size(); ++i) b.s[i % b.s.size()] += x.s[i];
}

// A plucked string: bright at first, the upper partials fading fastest.
void Pluck(Buffer& b, double start, double freq, double amp, double decay) {
  Render(b, start, decay, [&](double t) {
    const double w = 2 * kPi * freq * t;
    const double tone = std::sin(w) + 0.5 * std::exp(-t / (decay * 0.4)) * std::sin(2 * w) +
                        0.3 * std::exp(-t / (decay * 0.2)) * std::sin(3 * w);
    return amp * Envelope(t, 0.003, decay) * tone;
  });
}

struct Chord {
  int root;  // semitones from A4
  bool minor;
  int third() const { return root + (minor ? 3 : 4); }
  int fifth() const { return root + 7; }
};

// Pad, bass and an arpeggio over four chords of one bar each.
struct Groove {
  double bpm;
  Chord chords[4];
  const int* arp;  // chord tone per eighth (0 root, 1 third, 2 fifth, 3 octave), -1 rests
  double padAmp, bassAmp, leadAmp;
  bool bellLead;  // bells, or plucked strings
  bool walkingBass;
};

int Tone(const Chord& c, int step) {
  switch (step) {
    case 0:
      return c.root;
    case 1:
      return c.third();
    case 2:
      return c.fifth();
    default:
      return c.root + 12;
  }
}

void Play(const Groove& g, Buffer& out) {
  MusicLoop(out, g.bpm, [&](Buffer& b, double beat) {
    for (int bar = 0; bar < 4; ++bar) {
      const Chord& c = g.chords[bar];
      const double at = bar * 4 * beat;
      for (int note : {c.root, c.third(), c.fifth()})
        Organ(b, at, Note(note), g.padAmp, 0.06, beat * 1.6);
      for (int k = 0; k < 4; ++k) {
        if (!g.walkingBass && k % 2 == 1) continue;
        const int n = g.walkingBass ? Tone(c, k == 3 ? 1 : k % 3) : c.root;
        Pluck(b, at + k * beat, Note(n - 24), g.bassAmp, beat * 0.45);
      }
      for (int e = 0; e < 8; ++e) {
        const int step = g.arp[(bar * 8 + e) % 16];
        if (step < 0) continue;
        const double f = Note(Tone(c, step) + 12);
        if (g.bellLead)
          Bell(b, at + e * beat / 2, f, g.leadAmp, beat * 0.3, 2.0, 0.8);
        else
          Pluck(b, at + e * beat / 2, f, g.leadAmp, beat * 0.3);
      }
      // A soft tick on every beat keeps the time.
      Noise n{static_cast<uint32_t>(bar + 1)};
      for (int k = 0; k < 4; ++k) NoiseBurst(b, n, at + k * beat, 7000, 1.4, 0.04, 0.001, 0.01);
    }
  });
}

constexpr int kArpCalm[16] = {0, 2, 1, 2, 3, 2, 1, -1, 0, 2, 1, 2, 3, -1, 2, -1};
constexpr int kArpBright[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 3, 2, 1, 0};
constexpr int kArpBounce[16] = {0, -1, 2, 1, 0, -1, 2, 3, 0, -1, 2, 1, 3, 2, 1, -1};
constexpr int kArpEerie[16] = {0, -1, 1, -1, 2, -1, 1, 3, 0, -1, 1, -1, 2, 1, -1, -1};

// Semitones from A4 of the chord roots.
constexpr int C4 = -9, D4 = -7, E4 = -5, A3 = -12, Bb3 = -11, G3 = -14, F3 = -16;

constexpr Groove kLobbyGroove = {
    100,  {{C4, false}, {A3, true}, {F3, false}, {G3, false}}, kArpCalm, 0.05, 0.22, 0.13, true,
    false};
void MusicLobby(Buffer& b) {
  Play(kLobbyGroove, b);
}

constexpr Groove kClassicSevenGroove = {
    128,        {{F3, false}, {D4 - 12, true}, {Bb3, false}, {C4, false}},
    kArpBright, 0.04,
    0.25,       0.12,
    true,       true};
void MusicClassicSeven(Buffer& b) {
  Play(kClassicSevenGroove, b);
}

constexpr Groove kLuckyFarmGroove = {
    112, {{G3, false}, {C4, false}, {G3, false}, {D4, false}}, kArpBounce, 0.035, 0.26, 0.16, false,
    true};
void MusicLuckyFarm(Buffer& b) {
  Play(kLuckyFarmGroove, b);
}

constexpr Groove kZombielandGroove = {
    84,   {{A3, true}, {F3, false}, {D4, true}, {E4, false}}, kArpEerie, 0.06, 0.3, 0.12, true,
    false};
void MusicZombieland(Buffer& b) {
  Play(kZombielandGroove, b);
}

void BonusSting(Buffer& b) {
  const int rise[] = {C5, E5, G5, C6};
  for (int i = 0; i < 4; ++i) Bell(b, i * 0.09, Note(rise[i]), 0.25, 0.14);
  for (int note : {C5, E5, G5, C6}) Organ(b, 0.4, Note(note), 0.12, 0.02, 0.45);
  Bell(b, 0.4, Note(G6), 0.18, 0.35);
  Noise n{77};
  NoiseBurst(b, n, 0.4, 6000, 0.8, 0.25, 0.002, 0.12);  // a cymbal's splash
}

// --- the win celebrations: a fanfare that grows with the tier, over a shower of coins

// `steps` rising bell chords, then a held chord `hold` seconds long; `coins` clinks.
void Fanfare(Buffer& b, const int* rise, int steps, double hold, int coins, uint32_t seed) {
  for (int i = 0; i < steps; ++i) {
    Bell(b, i * 0.12, Note(rise[i]), 0.24, 0.18);
    Bell(b, i * 0.12 + 0.02, Note(rise[i] + 7), 0.12, 0.14);
  }
  const double top = steps * 0.12;
  for (int k = 0; k < 3; ++k) Organ(b, top, Note(rise[steps - 1] - 12 + k * 4), 0.1, 0.02, hold);
  Noise n{seed};
  NoiseBurst(b, n, top, 6000, 0.8, 0.22, 0.002, 0.15);
  for (int k = 0; k < coins; ++k) {
    const double at = top + n.Uniform(0, hold);
    const double f = n.Uniform(2600, 4200);
    Bell(b, at, f, 0.06, 0.05, 2.76, 1.0);
  }
}

void WinBig(Buffer& b) {
  const int rise[] = {C5, E5, G5};
  Fanfare(b, rise, 3, 0.8, 12, 101);
}

void WinMega(Buffer& b) {
  const int rise[] = {C5, E5, G5, C6};
  Fanfare(b, rise, 4, 1.1, 20, 202);
}

void WinEpic(Buffer& b) {
  const int rise[] = {G4, C5, E5, G5, C6};
  Fanfare(b, rise, 5, 1.4, 32, 303);
  Bell(b, 0.6, Note(E6), 0.16, 0.5);
  Bell(b, 0.9, Note(G6), 0.16, 0.5);
}

struct Recipe {
  double seconds;
  void (*make)(Buffer&);
  bool loop;
  float peak;  // a balanced mix: the reel loop and the tap stay under the wins
};

const std::map<std::string, Recipe, std::less<>>& Recipes() {
  // Never destroyed: a loader's worker may still be making a clip as the process ends.
  static const auto& r = *new std::map<std::string, Recipe, std::less<>>{
      {"spin_start", {0.5, SpinStart, false, 0.6f}},
      {"reel_spin", {1.0, ReelSpin, true, 0.35f}},
      {"reel_stop", {0.26, ReelStop, false, 0.6f}},
      {"spin_stop", {0.75, SpinStop, false, 0.6f}},
      {"Win_1", {1.3, Win1, false, 0.7f}},
      {"Win_0", {1.3, Win0, false, 0.65f}},
      {"slot_coins", {1.5, SlotCoins, false, 0.6f}},
      {"bicycle_wheel", {6.0, BicycleWheel, false, 0.5f}},
      {"levelup", {1.6, LevelUp, false, 0.7f}},
      {"move", {0.09, Move, false, 0.45f}},
      {"card_place", {0.22, CardPlace, false, 0.55f}},
      {"music_lobby", {LoopSeconds(kLobbyGroove.bpm), MusicLobby, true, 0.4f}},
      {"music_classic_seven",
       {LoopSeconds(kClassicSevenGroove.bpm), MusicClassicSeven, true, 0.4f}},
      {"music_lucky_farm", {LoopSeconds(kLuckyFarmGroove.bpm), MusicLuckyFarm, true, 0.4f}},
      {"music_zombieland", {LoopSeconds(kZombielandGroove.bpm), MusicZombieland, true, 0.4f}},
      {"bonus_sting", {1.8, BonusSting, false, 0.7f}},
      {"win_big", {2.0, WinBig, false, 0.7f}},
      {"win_mega", {2.6, WinMega, false, 0.71f}},
      {"win_epic", {3.2, WinEpic, false, 0.72f}},
  };
  return r;
}

// Scaled to its peak level; one-shots fade in and out over a few milliseconds so they never click.
std::vector<int16_t> Finish(Buffer& b, bool loop, float level) {
  float peak = 0;
  for (float v : b.s) peak = std::max(peak, std::abs(v));
  const float gain = peak > 0 ? level / peak : 0;
  if (!loop) {
    const size_t in = std::min(b.s.size(), static_cast<size_t>(0.002 * kRate));
    const size_t out = std::min(b.s.size(), static_cast<size_t>(0.012 * kRate));
    for (size_t i = 0; i < in; ++i) b.s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) b.s[b.s.size() - 1 - i] *= static_cast<float>(i) / out;
  }
  std::vector<int16_t> pcm(b.s.size());
  for (size_t i = 0; i < b.s.size(); ++i) {
    if (checkIn && i % kCheckInSamples == 0) checkIn();
    pcm[i] =
        static_cast<int16_t>(std::clamp(std::lround(b.s[i] * gain * 32767.f), -32767L, 32767L));
  }
  return pcm;
}

}  // namespace

const std::vector<std::string>& SoundClips::Names() {
  static const auto& names = *new std::vector<std::string>{
      "spin_start", "reel_spin", "reel_stop", "spin_stop", "Win_1", "Win_0", "slot_coins",
      "bicycle_wheel", "levelup", "move", "card_place",
      // The music: a loop for the lobby and for each machine, and the bonus sting.
      "music_lobby", "music_classic_seven", "music_lucky_farm", "music_zombieland", "bonus_sting",
      // The win celebrations, one a tier.
      "win_big", "win_mega", "win_epic"};
  return names;
}

SoundClip SoundClips::Make(std::string_view name) {
  SoundClip clip;
  clip.name = std::string(name);
  clip.sampleRate = kSampleRate;
  auto it = Recipes().find(name);
  if (it == Recipes().end()) return clip;
  Buffer b(it->second.seconds);
  it->second.make(b);
  clip.loop = it->second.loop;
  clip.samples = Finish(b, clip.loop, it->second.peak);
  return clip;
}

double SoundClips::Seconds(std::string_view name) {
  auto it = Recipes().find(name);
  return it == Recipes().end() ? 0.0 : Buffer::Length(it->second.seconds) / kRate;
}

std::vector<SoundClip> SoundClips::MakeAll() {
  std::vector<SoundClip> all;
  for (const auto& name : Names()) all.push_back(Make(name));
  return all;
}

void SoundClips::LoadAll() {
  for (const SoundClip& clip : MakeAll()) Audio::backend().Load(clip);
}

void SoundClips::LoadInBackground() {
  if (RecordingAudio* recorder = Audio::recorder()) {
    for (const std::string& name : Names()) recorder->SetClipLength(name, Seconds(name));
    return;
  }
#ifdef __EMSCRIPTEN__
  // The page has one thread: a clip made in one go holds a frame for a third of a second.
  const auto making = SoundClipLoader::Making::kDeferred;
#else
  const auto making = SoundClipLoader::Making::kWorker;
#endif
  Audio::SetBackend(std::make_unique<SoundClipLoader>(Audio::ReleaseBackend(), making));
  // For scripts and benchmarks that must not count the clips' making: wait until 0.
  ScriptValues::Register("soundClipsPending", [] {
    const auto* loader = dynamic_cast<const SoundClipLoader*>(&Audio::backend());
    return std::to_string(loader ? Names().size() - loader->loaded() : 0);
  });
  // Plays that waited for their clip (the page's figures: the lobby's own should not).
  ScriptValues::Register("soundClipsLate", [] {
    const auto* loader = dynamic_cast<const SoundClipLoader*>(&Audio::backend());
    return std::to_string(loader ? loader->late() : 0);
  });
}

// --- the loader

// What the worker and the main thread share. The worker holds it too, so the loader
// can go (at quit) without waiting for a clip half made.
struct SoundClipLoader::Shared {
  std::mutex mutex;
  std::vector<bool> claimed;   // made, or being made, by someone
  std::vector<size_t> wanted;  // played before they were made: these first
  std::vector<std::pair<size_t, SoundClip>> finished;
  bool stop = false;

  // The next clip nobody has claimed, in the order they are first needed; -1 when none.
  long Claim() {
    std::lock_guard lock(mutex);
    if (stop) return -1;
    for (size_t i : wanted) {
      if (claimed[i]) continue;
      claimed[i] = true;
      return static_cast<long>(i);
    }
    for (size_t i : Order()) {
      if (claimed[i]) continue;
      claimed[i] = true;
      return static_cast<long>(i);
    }
    return -1;
  }
  // What the lobby plays as it opens (the welcome alert's chime, a tap, its music) comes
  // first, the short ones before the loop; then what a spin plays, short clips, before
  // the long loops of the machines.
  static constexpr const char* kLobby[] = {"Win_0", "move", "music_lobby"};
  static const std::vector<size_t>& Order() {
    static const auto& order = *new std::vector<size_t>([] {
      const auto& names = SoundClips::Names();
      std::vector<size_t> order;
      auto add = [&](auto&& pick) {
        for (size_t i = 0; i < names.size(); ++i)
          if (pick(names[i]) && std::find(order.begin(), order.end(), i) == order.end())
            order.push_back(i);
      };
      for (const char* first : kLobby) add([&](const std::string& n) { return n == first; });
      add([](const std::string& n) { return !n.starts_with("music_"); });
      add([](const std::string&) { return true; });
      return order;
    }());
    return order;
  }
};

#ifdef __EMSCRIPTEN__
// The page's clips are made on a fiber of their own: each frame it runs until its slice
// of the frame is used, the synthesis checking in with the clock every few thousand
// samples, and hands the frame back mid-clip.
struct SoundClipLoader::Slicer {
  emscripten_fiber_t page{}, maker{};
  std::vector<char> stack = std::vector<char>(256 * 1024);
  std::vector<char> pageState = std::vector<char>(64 * 1024);
  std::vector<char> makerState = std::vector<char>(16 * 1024);
  Shared* shared;
  double deadline = 0;
  bool idle = false;  // nothing left to make

  static inline Slicer* running = nullptr;

  explicit Slicer(Shared* s) : shared(s) {
    emscripten_fiber_init(&maker, &Slicer::Make, this, stack.data(), stack.size(),
                          makerState.data(), makerState.size());
    emscripten_fiber_init_from_current_context(&page, pageState.data(), pageState.size());
  }
  // Runs the maker for `seconds` of the frame (it stops at its next check-in after).
  void Slice(double seconds) {
    if (idle) return;
    deadline = emscripten_get_now() + seconds * 1000;
    running = this;
    checkIn = &Slicer::CheckIn;
    emscripten_fiber_swap(&page, &maker);
    checkIn = nullptr;
    running = nullptr;
  }
  static void CheckIn() {
    Slicer* s = running;
    if (s && emscripten_get_now() > s->deadline) emscripten_fiber_swap(&s->maker, &s->page);
  }
  [[noreturn]] static void Make(void* arg) {
    auto* s = static_cast<Slicer*>(arg);
    for (;;) {
      const long i = s->shared->Claim();
      if (i < 0) {
        s->idle = true;
        emscripten_fiber_swap(&s->maker, &s->page);  // never resumed
        continue;
      }
      SoundClip clip = SoundClips::Make(SoundClips::Names()[static_cast<size_t>(i)]);
      std::lock_guard lock(s->shared->mutex);
      s->shared->finished.emplace_back(static_cast<size_t>(i), std::move(clip));
    }
  }
};
#else
struct SoundClipLoader::Slicer {};
#endif

SoundClipLoader::SoundClipLoader(std::unique_ptr<AudioBackend> device, Making making)
    : _device(std::move(device)),
      _shared(std::make_shared<Shared>()),
      _loaded(SoundClips::Names().size()),
      _making(making) {
  if (!_device) _device = std::make_unique<RecordingAudio>();
  _shared->claimed.assign(_loaded.size(), false);
  if (_making == Making::kWorker) {
    // Detached: at quit the loader does not wait for the clip in hand, and a process
    // that ends stops the thread with it. It touches only `Shared` and the recipes.
    std::thread([shared = _shared] {
#if defined(SCHED_IDLE) && !defined(__EMSCRIPTEN__)
      sched_param idle{};
      pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
      for (long i; (i = shared->Claim()) >= 0;) {
        SoundClip clip = SoundClips::Make(SoundClips::Names()[static_cast<size_t>(i)]);
        std::lock_guard lock(shared->mutex);
        shared->finished.emplace_back(static_cast<size_t>(i), std::move(clip));
      }
    }).detach();
  }
#ifdef __EMSCRIPTEN__
  if (_making == Making::kDeferred) _slicer = std::make_unique<Slicer>(_shared.get());
#endif
}

SoundClipLoader::~SoundClipLoader() {
  std::lock_guard lock(_shared->mutex);
  _shared->stop = true;
}

size_t SoundClipLoader::loaded() const {
  return static_cast<size_t>(std::count(_loaded.begin(), _loaded.end(), true));
}

void SoundClipLoader::TakeFinished() {
  std::vector<std::pair<size_t, SoundClip>> finished;
  {
    std::lock_guard lock(_shared->mutex);
    finished.swap(_shared->finished);
  }
  for (auto& [index, clip] : finished) {
    if (_loaded[index]) continue;  // made on the spot meanwhile
    _device->Load(clip);
    _loaded[index] = true;
  }
}

void SoundClipLoader::LoadNow(size_t index) {
  {
    std::lock_guard lock(_shared->mutex);
    _shared->claimed[index] = true;
  }
  // Made here even when the worker has it in hand: the worker may be starved of CPU.
  _device->Load(SoundClips::Make(SoundClips::Names()[index]));
  _loaded[index] = true;
}

void SoundClipLoader::Load(const SoundClip& clip) {
  const auto& names = SoundClips::Names();
  const auto it = std::find(names.begin(), names.end(), clip.name);
  if (it != names.end()) {
    const auto index = static_cast<size_t>(it - names.begin());
    std::lock_guard lock(_shared->mutex);
    _shared->claimed[index] = true;
    _loaded[index] = true;
  }
  _device->Load(clip);
}

int SoundClipLoader::Play(const std::string& clip, float volume, bool loop) {
  const auto& names = SoundClips::Names();
  const auto it = std::find(names.begin(), names.end(), clip);
  if (it != names.end() && !_loaded[static_cast<size_t>(it - names.begin())]) {
    TakeFinished();
    const auto index = static_cast<size_t>(it - names.begin());
    if (!_loaded[index] && _making == Making::kDeferred) {
      Debug::Log("sound: " + clip + " waits for its clip");
      {
        std::lock_guard lock(_shared->mutex);
        _shared->wanted.push_back(index);
      }
      ++_late;
      const int voice = _nextWaiting--;
      _waiting[voice] = {clip, volume, loop};
      return voice;
    }
    if (!_loaded[index]) LoadNow(index);
  }
  return _device->Play(clip, volume, loop);
}

int SoundClipLoader::DeviceVoice(int voice) const {
  if (voice >= 0) return voice;
  const auto it = _waiting.find(voice);
  return it == _waiting.end() ? 0 : it->second.voice;
}

void SoundClipLoader::Stop(int voice) {
  if (const int v = DeviceVoice(voice)) _device->Stop(v);
  _waiting.erase(voice);
}

void SoundClipLoader::Pause(int voice) {
  if (voice < 0 && _waiting.count(voice)) _waiting[voice].paused = true;
  if (const int v = DeviceVoice(voice)) _device->Pause(v);
}

void SoundClipLoader::Resume(int voice) {
  if (voice < 0 && _waiting.count(voice)) _waiting[voice].paused = false;
  if (const int v = DeviceVoice(voice)) _device->Resume(v);
}

void SoundClipLoader::SetVolume(int voice, float volume) {
  if (voice < 0 && _waiting.count(voice)) _waiting[voice].volume = volume;
  if (const int v = DeviceVoice(voice)) _device->SetVolume(v, volume);
}

bool SoundClipLoader::IsPlaying(int voice) const {
  if (voice >= 0) return _device->IsPlaying(voice);
  const auto it = _waiting.find(voice);
  if (it == _waiting.end()) return false;
  return it->second.voice ? _device->IsPlaying(it->second.voice) : !it->second.paused;
}

void SoundClipLoader::MakeSome() {
#ifdef __EMSCRIPTEN__
  if (_slicer) {
    // A few milliseconds of the frame; more while the loading bar shows (the lobby's
    // clips are not made yet) or a voice waits for its clip.
    const auto& order = Shared::Order();
    const bool lobby = std::any_of(order.begin(), order.begin() + std::size(Shared::kLobby),
                                   [&](size_t i) { return !_loaded[i]; });
    _slicer->Slice(lobby ? 0.012 : _waiting.empty() ? 0.004 : 0.008);
    return;
  }
#endif
  const long next = _shared->Claim();
  if (next >= 0) {
    _device->Load(SoundClips::Make(SoundClips::Names()[static_cast<size_t>(next)]));
    _loaded[static_cast<size_t>(next)] = true;
  }
}

void SoundClipLoader::StartWaiting(double seconds) {
  const auto& names = SoundClips::Names();
  for (auto it = _waiting.begin(); it != _waiting.end();) {
    Waiting& w = it->second;
    if (w.voice) {
      // Started: kept while the game may still ask after it.
      const bool over = !w.paused && !_device->IsPlaying(w.voice);
      it = over ? _waiting.erase(it) : std::next(it);
      continue;
    }
    const auto index =
        static_cast<size_t>(std::find(names.begin(), names.end(), w.clip) - names.begin());
    w.waited += seconds;
    if (!w.loop && w.waited > kLateOneShot) {  // what it sounded for is over
      ++_dropped;
      it = _waiting.erase(it);
      continue;
    }
    if (!_loaded[index]) {
      ++it;
      continue;
    }
    w.voice = _device->Play(w.clip, w.volume, w.loop);
    if (!w.voice) {
      it = _waiting.erase(it);
      continue;
    }
    if (w.paused) _device->Pause(w.voice);
    ++it;
  }
}

void SoundClipLoader::Advance(double seconds) {
  TakeFinished();
  if (_making != Making::kWorker) MakeSome();
  TakeFinished();
  StartWaiting(seconds);
  _device->Advance(seconds);
}

}  // namespace slots
