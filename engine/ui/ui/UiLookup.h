#pragma once

#include <string_view>
#include <vector>

namespace engine {

class Button;
class Text;
class World;

// Lookups for tools that drive the interface by name (the console, scripted tests).

// The button on the first object with that name, or that path of names from a root
// ("Menu/Panel/Play"), whether or not it is active: the caller tells "hidden" from "missing".
// Objects being destroyed are skipped. Null when there is none.
Button* findButton(World& world, std::string_view nameOrPath);
// Every button in the world, inactive ones included; replaces the contents of out.
void collectButtons(World& world, std::vector<Button*>& out);
// The text widgets on objects active in the scene; replaces the contents of out.
void collectActiveTexts(World& world, std::vector<Text*>& out);

}  // namespace engine
