#include "content/FeedbackContent.h"

#include "anim/AnimationController.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "feedback/CSF_DebugLog.h"
#include "feedback/CapScreen.h"
#include "feedback/FloatingTxt.h"
#include "feedback/PopUpRise.h"
#include "feedback/bulletAction.h"
#include "feedback/popTextManager.h"
#include "render/TrailRenderer.h"
#include "ui/Canvas.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace content {

namespace {
constexpr float kPopUpSeconds = 1.0f;

// Tall enough for the painter's large font, its bottom edge on the point it rises from.
engine::GameObject& popUpText(engine::World& world) {
  engine::GameObject& o = world.createObject("popUpText");
  auto& placement = o.addComponent<engine::RectPlacement>();
  placement.size = {240.0f, 56.0f};
  placement.inPixels = true;  // placed over the hit's pixel
  placement.pivot = {0.5f, 0.0f};
  auto& text = o.addComponent<engine::Text>("+200");
  text.colour = {1.0f, 0.85f, 0.2f, 1.0f};
  text.shadow = true;  // gold over the pale sky or a grey hide reads only with a dark edge
  auto& anim = o.addComponent<engine::AnimationController>();
  anim.addState("popUp", kPopUpSeconds, false);
  o.addComponent<hunt::FloatingTxt>(anim);
  o.addComponent<hunt::PopUpRise>(anim, text, placement);
  return o;
}

engine::GameObject& homingBullet(engine::World& world) {
  engine::GameObject& o = world.createObject("homingBullet");
  world.createObject("Tracer", &o.transform());
  o.addComponent<engine::TrailRenderer>();
  o.addComponent<hunt::bulletAction>().setEnabled(false);
  return o;
}
}  // namespace

void registerFeedbackTemplates(engine::World& world) {
  world.templates().add(kPopUpTextTemplate, popUpText);
  world.templates().add(kHomingBulletTemplate, homingBullet);
}

void buildSurvivingFeedback(engine::World& world) {
  if (world.findObjectOfType<hunt::CapScreen>(true)) return;  // scene 0 again: the first ones stay
  world.createObject("DebugLog").addComponent<hunt::CSF_DebugLog>().showEngine = true;  // survives by itself
  engine::GameObject& capture = world.createObject("CapScreen");
  capture.addComponent<hunt::CapScreen>();
  world.dontDestroyOnLoad(capture);
}

void buildLevelFeedback(engine::World& world, engine::GameObject& canvas) {
  canvas.addComponent<engine::Canvas>();
  world.createObject("popTextManager").addComponent<hunt::popTextManager>();
}

}  // namespace content
