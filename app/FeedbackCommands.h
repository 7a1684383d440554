#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AppContext;
class ReachedEvent;
class World;
}  // namespace engine

namespace app {

class EventStream;

// "popUps": each pop-up text on screen (name, position); "homing": each homing object (name,
// target, position, enabled, arrived); "overlay": whether the debug overlay exists and is open,
// and the labels the last GUI pass drew.
nlohmann::ordered_json describeFeedback(engine::World& world);

// `popup X Y Z`: a pop-up over that world point, as a creature's killing hit asks for one.
bool showPopUp(engine::World& world, const std::vector<std::string_view>& words,
               nlohmann::ordered_json& answer, std::string& problem);
// `homing TARGET [SPEED]`: the player's current weapon launches a homing object at the named
// object.
bool launchHoming(engine::World& world, const std::vector<std::string_view>& words,
                  nlohmann::ordered_json& answer, std::string& problem);
// `overlay on|off`: opens or closes the debug overlay.
bool setOverlay(engine::World& world, const std::vector<std::string_view>& words, std::string& problem);

// Reports homing arrivals ("reached") and screenshots ("screenshot") on the event stream while
// it lives.
class FeedbackEvents {
 public:
  // Listens to the homing arrivals of the world's game.
  FeedbackEvents(EventStream& events, engine::World& world);
  ~FeedbackEvents();
  FeedbackEvents(const FeedbackEvents&) = delete;
  FeedbackEvents& operator=(const FeedbackEvents&) = delete;

 private:
  EventStream& events_;
  engine::AppContext& game_;       // the world's game, which outlives this listener
  engine::ReachedEvent& reached_;  // the game's, which outlives this listener
  unsigned long long reachedToken_ = 0;
};

}  // namespace app
