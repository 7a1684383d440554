#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppContext.h"
#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class ClipPlayer;
class PrefsStore;
class Text;
class UtcClock;
class GameObject;
class World;
}  // namespace engine

namespace hunt {

// The main menu's video bonus and its cool-down. The moment the next bonus becomes available is
// kept in the preferences, so the cool-down survives restarts; everything else is derived from
// that and the UTC clock at each use.
class WatchVideo : public engine::Component {
 public:
  // Stored date-times carry whole seconds; 64-bit seconds reach any year the text can hold.
  using DateTime = std::chrono::sys_seconds;
  using TimeSpan = std::chrono::microseconds;

  static constexpr const char* kNextBonusKey = "nextBonusDate";
  static constexpr const char* kLastWatchKey = "LASTWATCHTIME";

  // ---- Settings, set by the scene ----
  engine::Handle<engine::GameObject> timeObj;    // its first text, inactive ones included, gets the countdown
  engine::Handle<engine::GameObject> rewardObj;  // shown while the bonus is available
  float MinutesTime = 60.0f;                     // creation sets 5
  engine::Handle<engine::ClipPlayer> ani;
  int awardId = 0;

  // The current instance of the world's game; when there is none, an active WatchVideo of that
  // game that is still alive is taken and kept (null when there is none).
  static WatchVideo* Instance(engine::World& world);

  bool CanWatchVideo();
  // Starts the next cool-down of MinutesTime minutes from now.
  void WatchSuccess();
  // The same without a bonus object, for a reward that ends after the menu is gone.
  static void StartCoolDown(engine::PrefsStore& prefs, engine::UtcClock& clock, float minutes);
  void OnClick();

  // "nextBonusDate". Reading it with nothing stored, or with a text that does not read back,
  // stores the current time, so a bad value can never keep the bonus locked.
  DateTime LastWatchTime();
  void SetLastWatchTime(DateTime at);

  // On the game's own clock (engine::utcClock(world)).
  static DateTime GetToday(engine::UtcClock& clock);
  static DateTime InitDateTime(engine::UtcClock& clock);
  // "LASTWATCHTIME", or InitDateTime() when it is absent or does not read back.
  DateTime GetLastDateTime();

  // The one stored form, "YYYY-MM-DDTHH:MM:SSZ": independent of the device's language, so it
  // always reads back. Fractions of a second are dropped toward the past; instants outside the
  // years 0000 to 9999 are written as the nearest one inside.
  static std::string ToText(DateTime at);
  static std::string ToText(std::chrono::system_clock::time_point at);
  // Exactly that form, nothing else: a real calendar date, 00:00:00 to 23:59:59.
  static std::optional<DateTime> ParseText(std::string_view text);

 protected:
  // "nextBonusDate" minus now; the bonus is available at 0 or less.
  TimeSpan CalculateTime();

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  static void show(const engine::Handle<engine::GameObject>& object, bool visible);
  static double coolDownSeconds(float minutes);
  void setCountdown(const char* text, std::size_t length);

  static constexpr std::uint64_t kNoRevision = ~std::uint64_t{0};
  std::uint64_t cachedRevision_ = kNoRevision;  // the store's revision when cachedNext_ was read
  DateTime cachedNext_{};
  char lastCountdown_[16] = {};  // the text last written to the label
  std::size_t lastCountdownLength_ = 0;
  engine::Handle<engine::Text> label_;

  // The game's slot, a service of its context: the current instance, and every WatchVideo alive,
  // so that Instance() searches without walking the scene.
  struct Slot : engine::ContextService {
    explicit Slot(engine::AppContext& /*context*/) {}
    engine::Handle<WatchVideo> _instance;
    std::vector<engine::Handle<WatchVideo>> s_alive;
  };
};

}  // namespace hunt
