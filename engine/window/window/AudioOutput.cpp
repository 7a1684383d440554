/*
 * Feeds an SDL audio device from the world's audio record. The device's callback pulls samples
 * from mixer_ on SDL's own thread, while update() starts and stops voices from the game's side, so
 * the two share the mixer under the device lock. Each update() handles just the events added since
 * the last one, by comparing running totals with seen_. Without a device, update() and prepare()
 * do nothing.
 */
#include "window/AudioOutput.h"

#include <SDL.h>

#include <algorithm>

#include "audio/AudioSystem.h"
#include "audio/Hearing.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/Camera.h"

namespace engine {

namespace {
// 32-bit FNV-1a hash of the source's name, used as the voice tag when an event carries no source
// id, so that a later Stop finds the same voice.
std::uint32_t tagOf(const std::string& source) {
  std::uint32_t h = 2166136261u;
  for (char c : source) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

AudioOutput::AudioOutput(World& world) : mixer_(world.limits().voices) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo("no sound: %s", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The last 0 allows no changes to the format asked for, so SDL converts if it must and the
  // callback can rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    logInfo("no sound: %s", SDL_GetError());
    return;
  }
  // Sounds made before the window existed are not replayed.
  const AudioCounters& c = engine::audio(world).counters();
  seen_ = c.plays + c.oneShots + c.stops;
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  // Closing ends the callbacks, which must happen before mixer_ and the clips are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  // A stereo float frame takes 8 bytes: 8192 bytes are 1024 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

void AudioOutput::prepare(std::span<const std::string> names) {
  if (!device_) return;
  for (const std::string& name : names) clipFor(name);
}

const PcmClip& AudioOutput::clipFor(const std::string& name) {
  auto found = clips_.find(name);
  if (found != clips_.end()) return *found->second;
  auto clip = std::make_unique<PcmClip>(synthesize(name, kRate));
  const PcmClip& ref = *clip;
  // The map owns clips through pointers, so a reference handed to the mixer stays valid as more
  // are added.
  clips_.emplace(name, std::move(clip));
  return ref;
}

void AudioOutput::update(World& world) {
  if (!device_) return;
  AudioSystem& audio = engine::audio(world);
  const AudioCounters& c = audio.counters();
  std::uint64_t total = c.plays + c.oneShots + c.stops;
  if (total < seen_) seen_ = 0;  // the record was cleared
  // With 10 seen, a total of 14 and 3 events held, fresh is 3 and one sound was lost.
  std::uint64_t fresh = std::min<std::uint64_t>(total - seen_, audio.eventCount());
  if (total - seen_ > fresh && world.noteLimitReached(Capacity::AudioEvents)) {
    logWarning("%llu sounds of one frame went unheard: the audio record holds %zu",
               static_cast<unsigned long long>(total - seen_ - fresh), AudioSystem::kEventCapacity);
  }
  seen_ = total;

  // The listener: the main camera, else the player.
  Vec3 ear{0.0f, 0.0f, 0.0f}, right{1.0f, 0.0f, 0.0f};
  bool hasEar = false;
  if (const Camera* camera = Camera::main(world)) {
    ear = camera->transform().position();
    right = camera->transform().right();
    hasEar = true;
  } else if (const GameObject* player = world.findWithTag("Player")) {
    ear = player->transform().position();
    right = player->transform().right();
    hasEar = true;
  }

  SDL_LockAudioDevice(device_);
  mixer_.setPaused(audio.paused());
  for (std::size_t i = audio.eventCount() - fresh; i < audio.eventCount(); ++i) {
    const AudioEvent& e = audio.event(i);
    const AudioPlacement& where = e.placement;
    std::uint32_t tag = where.sourceId ? where.sourceId : tagOf(e.source);
    if (e.kind == AudioEventKind::Stop) {
      mixer_.stop(tag);
      continue;
    }
    // With the sound switched off, a one-shot is dropped, not held: it would all come back at
    // once when the sound is switched on again.
    if (audio.paused() && e.kind == AudioEventKind::OneShot) continue;
    const Heard heard = hasEar ? hear(where, ear, right) : Heard{};
    const float gain = e.volume * audio.masterVolume() * heard.gain, pan = heard.pan;
    // Synthesis can be slow, and holding the lock through it would stall the callback and break up
    // the sound.
    SDL_UnlockAudioDevice(device_);
    const PcmClip& clip = clipFor(e.clip);  // synthesised outside the lock on first use
    SDL_LockAudioDevice(device_);
    if (e.kind == AudioEventKind::Play) mixer_.stop(tag);  // a source's main clip restarts
    if (!mixer_.play(clip, gain, pan, where.pitch, tag) && world.noteLimitReached(Capacity::Voices)) {
      logWarning("all %zu voices are playing (WorldLimits::voices); a new sound cuts the oldest",
                 world.limits().voices);
    }
  }
  SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
