#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace app {

// "ads": the mediator's flags, timers and counts, the banner's wanted visibility and the two
// simulated networks' settings; "toast": the toast line while one is on screen.
nlohmann::ordered_json describeAds(engine::World& world);

// Applies one `ads ...` console command to the simulated networks (the words after "ads"). Returns
// false with a usage line when the words do not make a command.
bool applyAdsCommand(engine::World& world, const std::vector<std::string_view>& words, std::string& problem);

// `ads close` and `ads skip`: the user presses the close "X" of the AdMob interstitial or rewarded
// video on screen, or the "Skip" of the second network's video, as a click on the ad screen's
// button does; the network reports the ad's end at the start of the next frame. False with the
// reason when no ad with that button is on screen.
bool pressAdButton(engine::World& world, std::string_view button, std::string& problem);

}  // namespace app
