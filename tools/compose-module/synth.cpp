#include "tools/compose-module/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// A wave at `phase` (0 to 1), built from its harmonics below 90 % of the
// Nyquist frequency, so that a sample holds no aliased partials. The cap
// only thins waves below 8 Hz or so, which no one hears as a pitch.
double Oscillator(const Voice& voice, double phase, double freq, double nyquist) {
  if (voice.wave == Wave::Sine) return std::sin(2.0 * PI * phase);
  int harmonics = std::clamp(static_cast<int>(0.9 * nyquist / freq), 1, 512);
  double sum = 0.0;
  for (int k = 1; k <= harmonics; ++k) {
    double partial = std::sin(2.0 * PI * k * phase);
    switch (voice.wave) {
      case Wave::Saw:
        sum += partial / k;
        break;
      case Wave::Square:
        if (k % 2 == 1) sum += partial / k;
        break;
      case Wave::Triangle:
        if (k % 2 == 1) sum += (k % 4 == 1 ? partial : -partial) / (double(k) * k);
        break;
      case Wave::Pulse:
        // The difference of two saws a duty cycle apart: a pulse without DC.
        sum += (partial - std::sin(2.0 * PI * k * (phase - voice.duty))) / k;
        break;
      default:
        break;
    }
  }
  switch (voice.wave) {
    case Wave::Saw: return sum * 2.0 / PI;
    case Wave::Square: return sum * 4.0 / PI;
    case Wave::Triangle: return sum * 8.0 / (PI * PI);
    default: return sum / PI;
  }
}

// Moves exponentially from `from` towards `to` with time constant `tau`.
double Approach(double from, double to, double tau, double t) {
  if (to <= 0.0 || tau <= 0.0) return from;
  return to + (from - to) * std::exp(-t / tau);
}

double Envelope(const Voice& voice, double t) {
  if (t < voice.attack) return t / voice.attack;
  if (voice.decay <= 0.0) return 1.0;
  return voice.sustain + (1.0 - voice.sustain) * std::exp(-(t - voice.attack) / voice.decay);
}

// A state-variable filter in trapezoidal form: stable at any cutoff.
class Filter {
 public:
  double Run(FilterType type, double input, double cutoff, double resonance, double rate) {
    double g = std::tan(PI * std::clamp(cutoff, 10.0, 0.45 * rate) / rate);
    double k = 2.0 - 2.0 * resonance;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - ic2_;
    double band = a1 * ic1_ + a2 * v3;
    double low = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * band - ic1_;
    ic2_ = 2.0 * low - ic2_;
    switch (type) {
      case FilterType::LowPass: return low;
      case FilterType::HighPass: return input - k * band - low;
      case FilterType::BandPass: return band;
      default: return input;
    }
  }

 private:
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// Adds one voice into `mix`.
void RenderVoice(const Voice& voice, double rate, std::vector<double>& mix) {
  const double nyquist = rate / 2.0;
  const double detune = std::pow(2.0, voice.detune / 1200.0);
  double phase = 0.0;
  std::uint32_t noise = voice.seed;
  double held = 0.0;
  double holdPhase = 1.0;
  Filter filter;
  for (std::size_t n = 0; n < mix.size(); ++n) {
    double t = n / rate - voice.delay;
    if (t < 0.0) continue;
    double freq = Approach(voice.freq, voice.freqTo, voice.glide, t) * detune;
    double value;
    if (voice.wave == Wave::Noise) {
      holdPhase += voice.freq > 0.0 ? freq / rate : 1.0;
      if (holdPhase >= 1.0) {
        holdPhase -= std::floor(holdPhase);
        noise = noise * 1664525u + 1013904223u;
        held = (noise >> 8) / 8388608.0 - 1.0;
      }
      value = held;
    } else {
      value = Oscillator(voice, phase, freq, nyquist);
      phase += freq / rate;
      phase -= std::floor(phase);
    }
    if (voice.filter != FilterType::None) {
      double cutoff = Approach(voice.cutoff, voice.cutoffTo, voice.sweep, t);
      value = filter.Run(voice.filter, value, cutoff, voice.resonance, rate);
    }
    mix[n] += value * Envelope(voice, t) * voice.level;
  }
}

void Normalise(std::vector<double>& mix, double peak) {
  double loudest = 0.0;
  for (double v : mix) loudest = std::max(loudest, std::fabs(v));
  if (loudest > 0.0) {
    for (double& v : mix) v *= peak / loudest;
  }
}

// Blends the end of the loop into the sound just before its start, so that
// the jump from the last sample back to the loop start continues the wave.
void CrossfadeLoop(std::vector<double>& mix, std::size_t loopStart, std::size_t length) {
  std::size_t end = mix.size();
  length = std::min({length, loopStart, end - loopStart});
  for (std::size_t i = 0; i < length; ++i) {
    double w = double(i + 1) / length;
    std::size_t at = end - length + i;
    mix[at] = mix[at] * (1.0 - w) + mix[loopStart - length + i] * w;
  }
}

// The sample length that makes the loop from `loopStart` hold a whole number
// of periods of `period` samples, near the length asked for and an even
// number of bytes, so that a steady tone loops without a seam.
std::size_t SnapLoopEnd(std::size_t loopStart, std::size_t count, double period) {
  long cycles = std::max(1L, std::lround((count - loopStart) / period));
  std::size_t best = count;
  double bestError = 2.0;
  for (long k = std::max(1L, cycles - 8); k <= cycles + 8; ++k) {
    double bytes = k * period;
    double even = 2.0 * std::round(bytes / 2.0);
    std::size_t end = loopStart + static_cast<std::size_t>(even);
    double error = std::fabs(bytes - even);
    if (even >= 2.0 && end <= std::size_t(MAX_SAMPLE_BYTES) && error < bestError - 1e-9) {
      best = end;
      bestError = error;
    }
  }
  return best;
}

}  // namespace

SampleData SynthesizeSample(const SampleRecipe& recipe) {
  const double rate = NoteRate(recipe.baseNote);
  auto even = [](double bytes) { return 2 * static_cast<std::size_t>(std::ceil(bytes / 2.0)); };
  std::size_t count = std::clamp<std::size_t>(even(recipe.length * rate), 2, MAX_SAMPLE_BYTES);
  SampleData data;
  if (recipe.loopStart) {
    data.looped = true;
    const auto start = static_cast<std::size_t>(*recipe.loopStart * rate / 2);
    data.loopStart = std::min(count - 2, 2 * start);
    if (recipe.loopCycle > 0.0) count = SnapLoopEnd(data.loopStart, count, rate / recipe.loopCycle);
  }
  std::vector<double> mix(count, 0.0);
  for (const Voice& voice : recipe.voices) RenderVoice(voice, rate, mix);

  if (recipe.drive > 0.0) {
    Normalise(mix, 1.0);
    for (double& v : mix) v = std::tanh(recipe.drive * v) / std::tanh(recipe.drive);
  }
  if (data.looped) {
    CrossfadeLoop(mix, data.loopStart, static_cast<std::size_t>(recipe.crossfade * rate));
  } else {
    std::size_t fade = std::min(count, static_cast<std::size_t>(recipe.fade * rate));
    for (std::size_t i = 0; i < fade; ++i) mix[count - 1 - i] *= double(i) / fade;
  }
  Normalise(mix, recipe.peak);

  data.bytes.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    long level = std::clamp(std::lround(mix[i] * 127.0), -128L, 127L);
    data.bytes[i] = static_cast<std::int8_t>(level);
  }
  // A player that treats the sample as looping over its first word after a
  // one-shot ends must hear silence there.
  if (!data.looped) data.bytes[0] = data.bytes[1] = 0;
  return data;
}
