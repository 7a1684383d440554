#include "services/StoreView.h"

#include <charconv>
#include <string>
#include <system_error>

#include "os/UrlOpener.h"
#include "services/QvGlobals.h"

#ifndef HUNT_DEVELOPER_ID
#error "the developer account id comes from services/CMakeLists.txt"
#endif

namespace hunt {

constinit const std::string_view StoreView::DeveloperId = HUNT_DEVELOPER_ID;

namespace {
void openLink(engine::World& world, std::string_view prefix, std::string_view id) {
  std::string url(prefix);
  url += id;
  engine::urlOpener(world).openUrl(url);
}
}  // namespace

engine::Routine StoreView::RateGame(engine::World& world) {
  openLink(world, "market://details?id=", QvGlobals::BundleId);
  co_return;
}

engine::Routine StoreView::MoreGame(engine::World& world) {
  openLink(world, "market://developer?id=", DeveloperId);
  co_return;
}

int StoreView::StringToInt(std::string_view str) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const std::size_t first = str.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return -1;
  const std::size_t last = str.find_last_not_of(kBlanks);
  const std::string_view digits = str.substr(first, last - first + 1);
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must fill the whole trimmed text: " 42 " gives 42, while "12a", "+5" and a value
  // too large for int all give -1.
  if (ec != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

}  // namespace hunt
