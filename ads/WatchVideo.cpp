/*
 * Runs a cool-down that rests on one stored date. CalculateTime() subtracts the UTC clock from it,
 * onUpdate() shows either the countdown or the reward object by the sign of the result, and
 * WatchSuccess() stores the next date. LastWatchTime() keeps the parsed date until the store's
 * revision changes, so a frame normally costs no parsing. Instance() finds the current object
 * through a slot in the game's context, which onCreate() fills.
 */
#include "ads/WatchVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "ui/Text.h"

namespace hunt {

namespace {

using namespace std::chrono;

constexpr std::string_view kAbsent = "-";
constexpr std::size_t kTextLength = 20;  // "YYYY-MM-DDTHH:MM:SSZ"

// The instants the four-digit year of the text can hold.
constexpr WatchVideo::DateTime kFirstWritable{sys_days{year{0} / January / 1}};
constexpr WatchVideo::DateTime kLastWritable{sys_days{year{9999} / December / 31} + hours{23} + minutes{59} +
                                             seconds{59}};

// Far beyond any sensible cool-down, yet small enough that adding it to a date cannot overflow.
constexpr double kMaxCoolDownSeconds = 1e12;

// Fills from the right and pads with zeros: 7 in a width of 2 gives "07". The value must not be
// negative, and digits beyond the width are lost.
void putDigits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// -1 unless text[at, at + width) is all ASCII digits.
int readDigits(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Whole days of a longer span are not shown, only its hours of the day.
std::size_t formatCountdown(char (&out)[16], WatchVideo::TimeSpan remaining, bool withHours) {
  // Rounded down, so the last fraction of a second reads 00:00:00. A span of 90,061 seconds, a day
  // and 01:01:01, is written as 01:01:01.
  std::int64_t total = floor<seconds>(remaining).count();
  int h = static_cast<int>(total / 3600 % 24);
  int m = static_cast<int>(total / 60 % 60);
  int s = static_cast<int>(total % 60);
  int n = withHours ? std::snprintf(out, sizeof out, "%02d:%02d:%02d", h, m, s)
                    : std::snprintf(out, sizeof out, "%02d:%02d", m, s);
  return static_cast<std::size_t>(n);
}

}  // namespace

// ---- Instance ------------------------------------------------------------------------------

WatchVideo* WatchVideo::Instance(engine::World& world) {
  Slot* slot = world.context().findService<Slot>();
  if (!slot) return nullptr;
  // The current instance is returned even while inactive; only a replacement from s_alive has to
  // be active and not about to be destroyed.
  if (WatchVideo* current = slot->_instance.get()) return current;
  for (const auto& candidate : slot->s_alive) {
    WatchVideo* v = candidate.get();
    if (v && v->gameObject().activeInHierarchy() && !v->gameObject().isDestroyPending()) {
      slot->_instance = v;
      return v;
    }
  }
  return nullptr;
}

// ---- Operations ----------------------------------------------------------------------------

bool WatchVideo::CanWatchVideo() { return CalculateTime() <= TimeSpan::zero(); }

void WatchVideo::WatchSuccess() {
  StartCoolDown(engine::prefs(world()), engine::utcClock(world()), MinutesTime);
  cachedRevision_ = kNoRevision;
}

void WatchVideo::StartCoolDown(engine::PrefsStore& prefs, engine::UtcClock& clock, float minutes) {
  auto now = clock.now();
  auto whole = floor<seconds>(now);
  // Added before the fraction is dropped, so that the stored time is the true end, truncated.
  double later = duration<double>(now - whole).count() + coolDownSeconds(minutes);
  // With the clock 0.7 s past a whole second and 0.6 s to add, later is 1.3 and the stored time
  // moves on by one second. Dropping the fraction first would store no advance at all.
  prefs.setString(kNextBonusKey, ToText(whole + seconds{static_cast<std::int64_t>(std::floor(later))}));
  prefs.setString(kLastWatchKey, ToText(GetToday(clock)));
}

// NaN and infinity count as 0, which means no cool-down. The clamp also keeps the callers' casts
// to 64-bit integers in range.
double WatchVideo::coolDownSeconds(float minutes) {
  double add = std::isfinite(minutes) ? static_cast<double>(minutes) * 60.0 : 0.0;
  return std::clamp(add, -kMaxCoolDownSeconds, kMaxCoolDownSeconds);
}

void WatchVideo::OnClick() {
  // A further click changes nothing until awardId is back at 0.
  if (CanWatchVideo() && awardId == 0) awardId = 1;
}

// The value is the end of the cool-down, not the moment of the last watch.
WatchVideo::DateTime WatchVideo::LastWatchTime() {
  engine::PrefsStore& prefs = engine::prefs(world());
  // The parsed value is kept until the store next changes, so a steady frame neither looks the
  // key up nor parses it.
  if (cachedRevision_ == prefs.revision()) return cachedNext_;
  std::string_view text = prefs.getStringView(kNextBonusKey, kAbsent);
  std::optional<DateTime> at;
  if (text != kAbsent) {
    at = ParseText(text);
    if (!at) {
      engine::logWarning("'%s' holds '%.*s', which is not a date-time; the video bonus is available now",
                         kNextBonusKey, static_cast<int>(std::min<std::size_t>(text.size(), 40)),
                         text.data());
    }
  }
  if (!at) {
    // The current time as the end leaves nothing to wait for, so the bonus is available at once.
    at = floor<seconds>(engine::utcClock(world()).now());
    prefs.setString(kNextBonusKey, ToText(*at));
  }
  cachedNext_ = *at;
  // Read after the possible write above; an earlier revision would make the cache look stale on
  // the next call.
  cachedRevision_ = prefs.revision();
  return cachedNext_;
}

void WatchVideo::SetLastWatchTime(DateTime at) {
  engine::prefs(world()).setString(kNextBonusKey, ToText(at));
  // Makes the next LastWatchTime() read the store, since ToText() may have moved the date into the
  // writable range.
  cachedRevision_ = kNoRevision;
}

// Midnight UTC, not the midnight of the device's time zone.
WatchVideo::DateTime WatchVideo::GetToday(engine::UtcClock& clock) { return floor<days>(clock.now()); }

WatchVideo::DateTime WatchVideo::InitDateTime(engine::UtcClock& clock) { return GetToday(clock) - days{2}; }

WatchVideo::DateTime WatchVideo::GetLastDateTime() {
  std::string text = engine::prefs(world()).getString(kLastWatchKey, kAbsent);
  if (text == kAbsent) return InitDateTime(engine::utcClock(world()));
  if (std::optional<DateTime> at = ParseText(text)) return *at;
  engine::logWarning("'%s' holds '%.40s', which is not a date-time; taking two days before today",
                     kLastWatchKey, text.c_str());
  return InitDateTime(engine::utcClock(world()));
}

WatchVideo::TimeSpan WatchVideo::CalculateTime() {
  DateTime next = LastWatchTime();
  auto now = engine::utcClock(world()).now();
  // In whole seconds first: the stored date may lie centuries beyond what nanoseconds can span.
  auto whole = floor<seconds>(now);
  // A device clock put back after a watch must not lock the bonus for as long as the jump.
  const auto coolDown = seconds{static_cast<std::int64_t>(std::ceil(coolDownSeconds(MinutesTime)))};
  // Stored, so that from here it counts down like any other cool-down.
  if (next - whole > coolDown) {
    next = whole + coolDown;
    SetLastWatchTime(next);
  }
  // The fraction of the current second is taken off separately: with the end at 10 s and now at
  // 7.4 s, this is 3 s less 0.4 s, or 2.6 s.
  return duration_cast<TimeSpan>(next - whole) - floor<TimeSpan>(now - whole);
}

// ---- Date-time text ------------------------------------------------------------------------

std::string WatchVideo::ToText(DateTime at) {
  at = std::clamp(at, kFirstWritable, kLastWritable);
  sys_days day = floor<days>(at);
  year_month_day date{day};
  hh_mm_ss<seconds> time{at - day};
  // The template supplies the punctuation, and putDigits() overwrites only the digit positions.
  char out[kTextLength + 1] = "0000-00-00T00:00:00Z";
  putDigits(out, static_cast<int>(date.year()), 4);
  putDigits(out + 5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  putDigits(out + 8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
  putDigits(out + 11, static_cast<int>(time.hours().count()), 2);
  putDigits(out + 14, static_cast<int>(time.minutes().count()), 2);
  putDigits(out + 17, static_cast<int>(time.seconds().count()), 2);
  return std::string(out, kTextLength);
}

std::string WatchVideo::ToText(system_clock::time_point at) { return ToText(floor<seconds>(at)); }

std::optional<WatchVideo::DateTime> WatchVideo::ParseText(std::string_view text) {
  // The length is checked first because the fixed positions below are read without further bounds
  // checks.
  if (text.size() != kTextLength) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z') {
    return std::nullopt;
  }
  int y = readDigits(text, 0, 4);
  int mo = readDigits(text, 5, 2);
  int d = readDigits(text, 8, 2);
  int h = readDigits(text, 11, 2);
  int mi = readDigits(text, 14, 2);
  int s = readDigits(text, 17, 2);
  // Negative values mark fields that were not all digits, and must be refused before the casts to
  // unsigned below.
  if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches what the digit checks let through: month 13, or 2023-02-29, while 2024-02-29 passes.
  if (!date.ok()) return std::nullopt;
  return DateTime{sys_days{date}} + hours{h} + minutes{mi} + seconds{s};
}

// ---- Lifecycle -----------------------------------------------------------------------------

void WatchVideo::onCreate() {
  Slot& slot = world().context().service<Slot>();
  // The newest object becomes the current one, even if an earlier one is still alive.
  slot._instance = this;
  std::erase_if(slot.s_alive, [](const engine::Handle<WatchVideo>& v) { return !v; });
  slot.s_alive.emplace_back(this);
  show(rewardObj, true);
  show(timeObj, false);
  // Overwrites a value set before creation, so a different cool-down has to be assigned
  // afterwards.
  MinutesTime = 5.0f;
}

// Only s_alive is trimmed here; Instance() tests the slot's current handle itself and falls back
// to this list.
void WatchVideo::onDestroy() {
  std::erase_if(world().context().service<Slot>().s_alive,
                [this](const engine::Handle<WatchVideo>& v) { return !v || v.get() == this; });
}

void WatchVideo::onUpdate() {
  char out[16];
  TimeSpan remaining = CalculateTime();
  if (remaining > TimeSpan::zero()) {
    show(timeObj, true);
    show(rewardObj, false);
    setCountdown(out, formatCountdown(out, remaining, true));
    return;
  }
  // A second reading can only be positive when the clock went back between the two.
  remaining = CalculateTime();
  if (remaining > TimeSpan::zero()) {
    show(timeObj, true);
    show(rewardObj, false);
    setCountdown(out, formatCountdown(out, remaining, false));
    return;
  }
  show(timeObj, false);
  show(rewardObj, true);
}

// An object that is unset or gone is skipped, so either one may be absent.
void WatchVideo::show(const engine::Handle<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

void WatchVideo::setCountdown(const char* text, std::size_t length) {
  std::string_view shown(text, length);
  // The text changes about once a second, so most frames end here without searching for the label.
  // A label that has gone is looked up again even if the text is the same.
  if (shown == std::string_view(lastCountdown_, lastCountdownLength_) && label_.get()) return;
  // The copy has no terminating null; its length is kept beside it and limited to the buffer's
  // size.
  lastCountdownLength_ = std::min(length, sizeof lastCountdown_);
  std::copy_n(text, lastCountdownLength_, lastCountdown_);
  engine::GameObject* holder = timeObj.get();
  engine::Text* label = holder ? holder->getComponentInChildren<engine::Text>(true) : nullptr;
  label_ = label;
  if (label) label->text.assign(text, length);
}

}  // namespace hunt
