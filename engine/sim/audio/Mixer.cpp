#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/Synth.h"

namespace engine {

Mixer::Mixer(std::size_t voices) : voiceCount_(std::clamp<std::size_t>(voices, 1, kVoices)) {}

bool Mixer::play(const PcmClip& clip, float gain, float pan, float pitch, std::uint32_t tag) {
  // An infinite gain would mix NaN (silence times infinity) into every voice's output.
  if (clip.samples.empty() || !(gain > 0.0f) || !std::isfinite(gain) || !(pitch > 0.0f)) return true;
  Voice* slot = &voices_[0];
  for (std::size_t i = 0; i < voiceCount_; ++i) {
    Voice& v = voices_[i];
    if (!v.clip) {
      slot = &v;
      break;
    }
    if (v.started < slot->started) slot = &v;
  }
  const bool cut = slot->clip != nullptr;
  pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  // Equal-power panning keeps a sound as loud while it moves across.
  float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
  *slot = Voice{&clip, 0.0, gain * std::cos(angle), gain * std::sin(angle), pitch, tag, ++starts_};
  return !cut;
}

void Mixer::stop(std::uint32_t tag) {
  for (Voice& v : voices_) {
    if (v.clip && v.tag == tag) v.clip = nullptr;
  }
}

void Mixer::stopAll() {
  for (Voice& v : voices_) v.clip = nullptr;
}

std::size_t Mixer::playing() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  if (paused_) return;
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const std::vector<float>& s = v.clip->samples;
    const double end = static_cast<double>(s.size() - 1);
    for (std::size_t f = 0; f < frames; ++f) {
      if (v.position >= end) {
        v.clip = nullptr;
        break;
      }
      auto i = static_cast<std::size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i));
      float sample = s[i] + (s[i + 1] - s[i]) * frac;
      out[2 * f] += sample * v.left;
      out[2 * f + 1] += sample * v.right;
      v.position += v.step;
    }
  }
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = limit(out[i]);
}

// Up to the knee a sample passes as it is; above it, it bends smoothly towards full scale, so
// that a burst of shots over each other rounds off instead of clipping flat.
float Mixer::limit(float sample) {
  const float size = std::fabs(sample);
  if (size <= kKnee) return sample;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee));
  return std::copysign(bent, sample);
}

}  // namespace engine
