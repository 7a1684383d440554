/*
 * Small scene components: two delayed jumps to the menu scene, one that keeps its object across
 * loads, and one that holds its object in place.
 */
#include "game/SceneUtilities.h"

#include "core/World.h"

namespace hunt {

namespace {
constexpr int kMenuScene = 1;
}

void Load::onStart() { invoke(&Load::call, 2.0f, "call"); }

void Load::call() { world().loadScene(kMenuScene); }

void AAA::onStart() { invoke(&AAA::Up, 3.0f, "Up"); }

void AAA::Up() { world().loadScene(kMenuScene); }

void DontDestroy::onStart() { world().dontDestroyOnLoad(gameObject()); }

void UpdatePos::onStart() { pos = transform().position(); }

// Written back on each update, which undoes movement from elsewhere.
void UpdatePos::onUpdate() { transform().setPosition(pos); }

}  // namespace hunt
