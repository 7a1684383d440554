#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// Template names of the on-screen feedback.
inline constexpr const char* kPopUpTextTemplate = "popUpText";
inline constexpr const char* kHomingBulletTemplate = "homingBullet";

// The pop-up text ("+200", rising and fading over 1 s of game time) and the homing bullet (a trail and a
// tracer child, switched off until a weapon launches it).
void registerFeedbackTemplates(engine::World& world);

// Scene 0: the debug overlay and the screenshot key on root objects that survive scene loads,
// made once per run.
void buildSurvivingFeedback(engine::World& world);

// The level scene: the pop-up manager over the given interface root, which becomes the canvas.
void buildLevelFeedback(engine::World& world, engine::GameObject& canvas);

}  // namespace content
