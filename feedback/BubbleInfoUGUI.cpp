#include "feedback/BubbleInfoUGUI.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "math/Math.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace hunt {

namespace {
constexpr float kRise = 80.0f;
constexpr float kTextSeconds = 1.0f;
constexpr float kIconSeconds = 2.0f;
constexpr double kHideGrace = 0.05;  // the fade has surely ended when the toast goes
// Clock readings are sums of rounded steps; a frame this close to the end counts as reaching it,
// so rounding never holds a toast on screen for a whole extra frame.
constexpr double kClockTolerance = 1e-4;

void riseAndFade(engine::World& world, engine::GameObject& object, engine::FadeTarget fade, float seconds) {
  auto& tweens = world.service<engine::Tweens>();
  tweens.moveLocal(object.transform(), {0.0f, kRise, 0.0f}, seconds,
                   {engine::Ease::CubicIn, engine::TweenClock::Real});
  tweens.fade(fade, 0.0f, seconds, {engine::Ease::Linear, engine::TweenClock::Real});
}
}  // namespace

void BubbleInfoUGUI::s_ShowText(engine::World& world, const std::string& text) {
  if (BubbleInfoUGUI* toast = Instance(world)) toast->ShowText(text);
}

BubbleInfoUGUI* BubbleInfoUGUI::Instance(engine::World& world) {
  const Slot* slot = world.context().findService<Slot>();
  return slot ? slot->s_instance.get() : nullptr;
}

void BubbleInfoUGUI::ShowText(const std::string& text) {
  lastText_ = text;
  engine::Text* line = m_Text.get();
  if (!line) {
    engine::logWarning("toast '%s' not shown: '%s' has no m_Text", text.c_str(), gameObject().name().c_str());
    return;
  }
  engine::GameObject& object = line->gameObject();
  object.transform().setLocalPosition(engine::math::kZero);
  object.setActive(true);
  stopAllRoutines();  // this component runs hide routines only
  line->text = text;
  line->colour.a = 1.0f;
  riseAndFade(world(), object, *line, kTextSeconds);
  startHide(object, kTextSeconds);
}

void BubbleInfoUGUI::ShowTextAndIcon(const std::vector<int>& coins) {
  const std::size_t kinds = std::min(coins.size(), m_TextAndIcons.size());
  std::size_t kind = 0;
  while (kind < kinds && coins[kind] <= 0) ++kind;
  if (kind == kinds) return;

  engine::GameObject* icon = m_TextAndIcons[kind].get();
  engine::CanvasGroup* group = icon ? icon->getComponent<engine::CanvasGroup>() : nullptr;
  engine::Text* count = icon ? icon->getComponentInChildren<engine::Text>(true) : nullptr;
  if (!group || !count) {
    engine::logWarning("icon toast %zu not shown: its object needs a canvas group and a text", kind);
    return;
  }
  icon->transform().setLocalPosition(engine::math::kZero);
  icon->setActive(true);
  group->alpha = 1.0f;
  count->text = "+" + std::to_string(coins[kind]);
  riseAndFade(world(), *icon, *group, kIconSeconds);
  startHide(*icon, kIconSeconds);
}

void BubbleInfoUGUI::startHide(engine::GameObject& object, float seconds) {
  if (!startRoutine(hideAfter(object, seconds)).empty()) return;
  // Refused because this component's object is inactive (the engine warned): a toast that nothing
  // would hide must not stay on screen.
  object.setActive(false);
}

engine::Routine BubbleInfoUGUI::hideAfter(engine::Handle<engine::GameObject> object, float seconds) {
  // The full-precision reading of the real clock: the float one loses the grace after long play.
  const double end = world().realSeconds() + seconds + kHideGrace;
  while (world().realSeconds() + kClockTolerance < end) co_await engine::nextFrame();
  if (engine::GameObject* shown = object.get()) shown->setActive(false);
}

void BubbleInfoUGUI::onCreate() {
  Slot& slot = world().context().service<Slot>();
  if (slot.bInit) return;
  slot.s_instance = this;
  slot.bInit = true;
  world().dontDestroyOnLoad(gameObject());
}

void BubbleInfoUGUI::onDestroy() {
  Slot& slot = world().context().service<Slot>();
  if (slot.s_instance.get() == this) slot.s_instance.reset();
}

}  // namespace hunt
