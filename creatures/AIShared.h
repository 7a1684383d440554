#pragma once

// Timings and small helpers that the brain's source files share; for creatures/AI*.cpp and
// SightStages.cpp only.

#include "anim/AnimationController.h"
#include "math/Math.h"

namespace hunt::ai_detail {

inline const engine::AnimationController::ParameterId kAnimState =
    engine::AnimationController::parameterId("AnimState");
inline const engine::AnimationController::ParameterId kAttack =
    engine::AnimationController::parameterId("Attack");

inline constexpr float kStepSeconds = 0.3f;  // guard, patrol and engagement steps
inline constexpr float kAttackedMemorySeconds = 6.0f;
inline constexpr float kSearchSeconds = 6.0f;

inline engine::Vec3 flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace hunt::ai_detail
