#pragma once

#include "core/Object.h"
#include "fps/ImpactView.h"

namespace engine {
class MarkRing;
class ParticleField;
}  // namespace engine

namespace hunt {

// How the game's shots look where they land: blood spraying from flesh, a puff of dust and clods
// from the ground, splinters from wood (a house, a trunk, a fence), pale dust and chips from
// stone, and on ground, wood and stone a dark mark that stays
// a while and fades. The bursts go to the particle field and the marks to the ring on the same
// object. Far shots throw bigger bits, so that what a scope sees at range still reads.
class ImpactBursts : public engine::ImpactView {
 public:
  void show(Surface surface, engine::Vec3 point, engine::Vec3 normal, float distance) override;

 protected:
  void onStart() override;

 private:
  engine::Handle<engine::ParticleField> particles_;
  engine::Handle<engine::MarkRing> marks_;
};

}  // namespace hunt
