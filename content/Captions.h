#pragma once

#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace content {

// What the player reads on the interface, by object name. Object and button names stay what the
// console and the tests press; the words shown live here, and nowhere else.

// The caption of a button or the line of a label named objectName; null when the table has
// none. Level tiles ("level7") read their number.
const char* captionFor(std::string_view objectName);
// The shop's name of gun k (0 to 6); "GUN" outside that range.
const char* gunName(int k);

// Gives every button of the world its caption and video mark from the table. A button the table
// lacks is logged as a content mistake and keeps spelling out its name.
void applyCaptions(engine::World& world);

}  // namespace content
