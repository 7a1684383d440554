/*
 * Holds the level's creature brains beside their cached hit points, two vectors matched by index,
 * and picks targets and passes on move orders from them. Removal and pruning both go through
 * keepOnly so that the vectors stay in step, and isLive fills the cache as it tests. SelectTarget
 * prunes at most once a frame and tests again a creature it is about to choose, while live and
 * MoveOrder prune on each call.
 */
#include "fps/NpcRoster.h"

#include <algorithm>

#include "audio/SoundSource.h"
#include "core/GameObject.h"
#include "core/Probe.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "fps/NpcBrain.h"

namespace engine {

// A creature without a HealthUnit counts as live; the component search then repeats on each call,
// since there is nothing to cache.
bool NpcRoster::isLive(std::size_t i) {
  NpcBrain* brain = npcs_[i].get();
  if (!brain || !brain->isActiveAndEnabled()) return false;
  // The hit points found for this brain are kept while they live on its object.
  HealthUnit* health = health_[i].get();
  if (!health || &health->gameObject() != &brain->gameObject()) {
    health = brain->gameObject().getComponent<HealthUnit>();
    health_[i] = health;
  }
  return !health || !health->dead();
}

bool NpcRoster::IsHostile(int own, int other) {
  switch (own) {
    case 1: return other == 2 || other == 3;
    case 2: return other == 1 || other == 3;
    // Also true for factions outside 1 to 3: IsHostile(3, 5) holds while IsHostile(5, 3) does not.
    case 3: return other != 3;
    default: return false;
  }
}

void NpcRoster::add(NpcBrain& brain) {
  if (contains(brain)) return;
  npcs_.emplace_back(brain);
  health_.emplace_back();
}

void NpcRoster::remove(const NpcBrain& brain) {
  keepOnly([&](std::size_t i) {
    const Handle<NpcBrain>& h = npcs_[i];
    return h.get() != &brain && h;
  });
}

template <class Keep>
void NpcRoster::keepOnly(Keep keep) {
  std::size_t kept = 0;
  // kept never passes i, so keep(i) reads an entry not yet overwritten. With entry 1 of 4
  // rejected, 2 moves to 1, 3 moves to 2, and the resize cuts both lists to 3.
  for (std::size_t i = 0; i < npcs_.size(); ++i) {
    if (!keep(i)) continue;
    npcs_[kept] = npcs_[i];
    health_[kept] = health_[i];
    ++kept;
  }
  npcs_.resize(kept);
  health_.resize(kept);
}

bool NpcRoster::contains(const NpcBrain& brain) const {
  return std::any_of(npcs_.begin(), npcs_.end(),
                     [&](const Handle<NpcBrain>& h) { return h.get() == &brain; });
}

void NpcRoster::prune() {
  keepOnly([this](std::size_t i) { return isLive(i); });
}

const std::vector<Handle<NpcBrain>>& NpcRoster::live() {
  prune();
  return npcs_;
}

void NpcRoster::SelectTarget(GameObject& npc, NpcBrain& brain, Vec3 position, float range, int faction) {
  ProbeScope probe(world().probes(), ProbeSection::RosterQuery);
  // Liveness costs a component search per creature, so it is checked only for a creature that
  // would become the nearest; the list itself is cleaned at most once a frame.
  const std::uint64_t frame = world().time().frameCount;
  if (frame != prunedFrame_) {
    prune();
    prunedFrame_ = frame;
  }
  GameObject* player = brain.playerTransform.get();

  // With range 20 and sneakRangeMod 0.4, a crouching player is noticed within 8 and a prone one
  // within 6.
  float playerRange = range;
  if (!brain.heardPlayer) {
    if (brain.playerProne()) {
      playerRange = range * brain.sneakRangeMod * 0.75f;
    } else if (brain.playerCrouching()) {
      playerRange = range * brain.sneakRangeMod;
    }
  }

  NpcBrain* nearest = nullptr;
  float nearestDistance = range;
  for (std::size_t i = 0; i < npcs_.size(); ++i) {
    NpcBrain* other = npcs_[i].get();
    if (!other || other == &brain || &other->gameObject() == &npc) continue;
    float d = math::distance(position, other->transform().position());
    if (d < nearestDistance && IsHostile(faction, other->factionNum) && isLive(i)) {
      nearest = other;
      nearestDistance = d;
    }
  }

  if (player) {
    float d = math::distance(position, player->transform().position());
    // huntPlayer overrides faction, range and a nearer creature. Otherwise the player must be
    // strictly nearer than the nearest hostile, so a tie goes to the creature.
    if ((faction != 1 && d < playerRange && d < nearestDistance) || brain.huntPlayer) {
      brain.target = player;
      brain.targetEyeHeight = brain.playerBodyHeight() * 0.25f;
      brain.TargetAIComponent.reset();
      return;
    }
  }
  if (nearest) {
    brain.TargetAIComponent = nearest;
    brain.targetEyeHeight = nearest->eyeHeight;
    brain.target = nearest->gameObject();
    Transform& t = nearest->transform();
    brain.lastVisibleTargetPosition = t.position() + t.up() * nearest->eyeHeight;
  }
}

void NpcRoster::MoveOrder(Vec3 point) {
  // The loop uses handle.get() without a null check and relies on this. GoToPosition must not add
  // to or remove from the roster, since npcs_ is being iterated.
  prune();
  bool answered = false;
  for (const Handle<NpcBrain>& handle : npcs_) {
    NpcBrain* brain = handle.get();
    if (brain->factionNum != 1 || brain->leadPlayer) continue;
    if (!brain->followPlayer && !brain->orderedMove) continue;
    brain->GoToPosition(point, true);
    brain->followPlayer = false;
    if (answered) continue;
    answered = true;
    SoundSource* voice = brain->vocalFx.get();
    if (!voice) continue;
    const auto& clip = world().random().value() > 0.5f ? brain->moveToFx1 : brain->moveToFx2;
    if (clip) voice->playOneShot(*clip);
  }
}

}  // namespace engine
