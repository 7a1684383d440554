/*
 * Checks text pop-ups from the request to their removal, in a small world stepped frame by frame.
 * A request names a world point; the manager copies the template under its canvas, projects the
 * point through the camera it chooses and gives the copy that pixel and depth. The copy then lasts
 * as long as its animation. The first rig uses a bare template and reads transforms, while the
 * second uses the level's own template and reads what the GUI drew. Both need the cameras and
 * canvas in place before the manager, which picks them up as it is created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/AnimationController.h"
#include "content/FeedbackContent.h"
#include "core/GameObject.h"
#include "feedback/FloatingTxt.h"
#include "feedback/popTextManager.h"
#include "fps/HealthUnit.h"
#include "os/Screen.h"
#include "physics/RigidBodyPart.h"
#include "render/Camera.h"
#include "tests/core/TestWorld.h"
#include "ui/Canvas.h"
#include "ui/Gui.h"
#include "ui/RectPlacement.h"
#include "ui/WidgetPainter.h"

using namespace engine;
using hunt::FloatingTxt;
using hunt::popTextManager;

namespace {

// At 60 frames a second this is 90 frames, the number the lifetime test counts against.
constexpr float kPopUpSeconds = 1.5f;
// No point used in these tests projects to this spot, so a copy found here was not placed by a
// camera.
const Vec3 kTemplatePlace{7.0f, 8.0f, 0.0f};

// An 800x400 screen, the "popUpText" template (a 1.5 s animation), a canvas, a main camera at the
// origin looking along +Z and a second camera; the manager is created last, when asked.
struct PopUpRig {
  // Declared first because members are built in order and those below create their objects through
  // t.world.
  engine::test::TestWorld t;
  GameObject& canvasObject = t.world->createObject("Canvas");
  Camera& mainCamera = camera("Main Camera", "MainCamera");
  Camera& other = camera("Other Camera", "Untagged");

  PopUpRig(bool withTemplate = true, bool withCanvas = true) {
    screen(*t.world).setSize(800, 400);
    canvasObject.transform().setPosition({400.0f, 200.0f, 0.0f});  // under a canvas, world = pixels
    if (withCanvas) canvasObject.addComponent<Canvas>();
    // Stands 50 behind the main camera, so the same point lies 50 deeper in its view: z = 10 gives
    // a depth of 60 instead of 10.
    other.transform().setPosition({0.0f, 0.0f, -50.0f});
    if (withTemplate) {
      // The animation has to be added before the pop-up component, which is handed it on creation.
      t.world->templates().add("popUpText", [](World& world) -> GameObject& {
        GameObject& o = world.createObject("popUpText(Clone)");
        o.transform().setLocalPosition(kTemplatePlace);
        auto& anim = o.addComponent<AnimationController>();
        anim.addState("float", kPopUpSeconds, false);
        o.addComponent<FloatingTxt>(anim);
        return o;
      });
    }
  }

  Camera& camera(const char* name, const char* tag) {
    GameObject& o = t.world->createObject(name);
    o.setTag(tag);
    return o.addComponent<Camera>();
  }
  // Each call makes another manager, so a test calls this once, after adding the canvases and
  // templates it should find.
  popTextManager& manager() { return t.world->createObject("popTextManager").addComponent<popTextManager>(); }
  std::vector<FloatingTxt*> popUps() {
    std::vector<FloatingTxt*> out;
    t.world->findObjectsOfType(out);
    return out;
  }
};

}  // namespace

TEST(PopText, CreationFindsTheMainCameraTemplateAndFirstActiveCanvas) {
  PopUpRig rig;
  GameObject& hidden = rig.t.world->createObject("Hidden");
  hidden.addComponent<Canvas>();
  hidden.setActive(false);
  popTextManager& m = rig.manager();
  EXPECT_EQ(m.mainCam.get(), &rig.mainCamera);
  EXPECT_EQ(m.popTextPref, "popUpText");
  EXPECT_EQ(m.canvas.get(), rig.canvasObject.getComponent<Canvas>());

  // An inactive or disabled canvas created first is passed over.
  PopUpRig later(true, false);
  // The rig's canvas object has no Canvas here, so this one is the first in creation order.
  GameObject& off = later.t.world->createObject("Off");
  // The object stays active and only the component is off, so the search has to respect the
  // component's own flag too.
  off.addComponent<Canvas>().setEnabled(false);
  GameObject& on = later.t.world->createObject("On");
  Canvas& second = on.addComponent<Canvas>();
  EXPECT_EQ(later.manager().canvas.get(), &second);
}

TEST(PopText, AMissingTemplateOrCanvasWarnsOnceAndShowsNothing) {
  struct Case {
    bool withTemplate, withCanvas;
    const char* warning;
  };
  for (Case c : {Case{false, true, "no \"popUpText\" template"}, Case{true, false, "no canvas"}}) {
    PopUpRig rig(c.withTemplate, c.withCanvas);
    popTextManager& m = rig.manager();
    // Capture starts once the manager exists, so the warning counted below comes from the requests
    // and not from its creation.
    LogCapture log;
    // Two requests give one warning, because a missing piece is reported once. The info line is
    // logged even when nothing can be shown.
    m.instantiatPopUp({0.0f, 0.0f, 10.0f});
    m.instantiatPopUp({0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(rig.popUps().empty()) << c.warning;
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << c.warning;
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    EXPECT_TRUE(log.contains(LogLevel::Info, "caleeddddddd instantiate popUp"));
  }
}

TEST(PopText, PlacesThePopUpAtThePixelOfAPointStraightAhead) {
  PopUpRig rig;
  popTextManager& m = rig.manager();
  LogCapture log;
  m.instantiatPopUp({0.0f, 0.0f, 10.0f});
  // A single line in total also rules out a warning on the normal path.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "caleeddddddd instantiate popUp");
  EXPECT_EQ(m.pos, Vec3(0.0f, 0.0f, 10.0f));
  auto popUps = rig.popUps();
  ASSERT_EQ(popUps.size(), 1u);
  Transform& copy = popUps[0]->transform();
  EXPECT_EQ(copy.parent(), &rig.canvasObject.transform());
  // World position is compared because the parent canvas itself stands at (400, 200), and a local
  // position would be relative to that.
  Vec3 placed = copy.position();
  EXPECT_NEAR(placed.x, 400.0f, 1e-3f);  // the screen's centre
  EXPECT_NEAR(placed.y, 200.0f, 1e-3f);
  EXPECT_NEAR(placed.z, 10.0f, 1e-3f);  // the distance in front of the camera
}

// The preferred camera wins while its object is active, even with its component disabled.
// Otherwise the main camera is taken, and that one does need its component enabled. With neither,
// the choice is null.
TEST(PopText, ChoosesTheCameraByItsRules) {
  PopUpRig rig;
  popTextManager& m = rig.manager();
  EXPECT_EQ(m.chooseCamera(), &rig.mainCamera);  // nothing preferred
  m.CameraObj = rig.other;
  EXPECT_EQ(m.chooseCamera(), &rig.other);
  rig.other.setEnabled(false);  // the object's own flag counts, not the component's
  EXPECT_EQ(m.chooseCamera(), &rig.other);
  rig.other.gameObject().setActive(false);
  EXPECT_EQ(m.chooseCamera(), &rig.mainCamera);
  rig.mainCamera.setEnabled(false);
  EXPECT_EQ(m.chooseCamera(), nullptr);

  // Neither camera usable: the copy is still made under the canvas, where the template put it.
  m.instantiatPopUp({0.0f, 0.0f, 10.0f});
  auto popUps = rig.popUps();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->transform().parent(), &rig.canvasObject.transform());
  EXPECT_EQ(popUps[0]->transform().localPosition(), kTemplatePlace);

  // The preferred camera, active again, places the point 50 m further away.
  rig.other.gameObject().setActive(true);
  m.instantiatPopUp({0.0f, 0.0f, 10.0f});
  popUps = rig.popUps();
  // No frame has run since the first copy was made, so it is still present and the new one is read
  // at index 1.
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_NEAR(popUps[1]->transform().position().z, 60.0f, 1e-3f);
}

TEST(PopText, APointInTheCamerasPlaneKeepsTheTemplatePlacement) {
  PopUpRig rig;
  popTextManager& m = rig.manager();
  // The camera is at the origin looking along +Z, so z = 0 means a depth of zero, for which a
  // perspective view has no pixel. The copy is made all the same.
  m.instantiatPopUp({3.0f, 1.0f, 0.0f});
  auto popUps = rig.popUps();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->transform().localPosition(), kTemplatePlace);
}

// The 1.5 s animation is 90 frames. Running frames add up to 60 + 29 = 89 with the pop-up still
// there and 91 with it gone; the 120 paused ones do not count. Checking at 89 and 91 leaves a
// frame on either side for rounding in the summed frame times.
TEST(PopText, APopUpGoesAfterItsAnimationOnTheGameClock) {
  PopUpRig rig;
  popTextManager& m = rig.manager();
  rig.t.frames(1);
  m.instantiatPopUp({0.0f, 0.0f, 10.0f});
  rig.t.frames(60);  // 1 s
  EXPECT_EQ(rig.popUps().size(), 1u);
  rig.t.world->setTimeScale(0.0f);  // paused: it stays
  rig.t.frames(120);
  EXPECT_EQ(rig.popUps().size(), 1u);
  rig.t.world->setTimeScale(1.0f);
  rig.t.frames(29);
  EXPECT_EQ(rig.popUps().size(), 1u);
  rig.t.frames(2);
  EXPECT_TRUE(rig.popUps().empty());
}

TEST(PopText, APopUpWithoutAnimationGoesAtOnceWithOneWarning) {
  // The rig's own template is left out so that the one below can be registered under the same
  // name.
  PopUpRig rig(false);
  rig.t.world->templates().add("popUpText", [](World& world) -> GameObject& {
    GameObject& o = world.createObject("bare");
    o.addComponent<FloatingTxt>();
    return o;
  });
  popTextManager& m = rig.manager();
  LogCapture log;
  // Two copies lack an animation but only one warning is expected, so the limit holds across
  // pop-ups and not for each one.
  m.instantiatPopUp({0.0f, 0.0f, 10.0f});
  m.instantiatPopUp({0.0f, 0.0f, 10.0f});
  rig.t.frames(1);
  EXPECT_TRUE(rig.popUps().empty());
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

// The first hit leaves 50 - 30 = 20 points, returns false and shows nothing. The second uses up
// the rest, returns true and shows the pop-up at the hit point. A hit on the dead creature returns
// false again, so one death cannot give two pop-ups.
TEST(PopText, TheKillingHitOfACreatureShowsAPopUpThere) {
  PopUpRig rig;
  // Nothing hands the manager to the HealthUnit; it is enough that it exists in the same world
  // before the hit.
  rig.manager();
  GameObject& dino = rig.t.world->createObject("Dino");
  rig.t.world->createObject("Body", &dino.transform()).addComponent<RigidBodyPart>();
  rig.t.world->createObject("Head", &dino.transform()).addComponent<RigidBodyPart>();
  HealthUnit& health = dino.addComponent<HealthUnit>();
  health.hitPoints = 50.0f;
  EXPECT_FALSE(health.applyDamage(30.0f, nullptr, {0.0f, 0.0f, 10.0f}));
  EXPECT_TRUE(rig.popUps().empty());
  EXPECT_TRUE(health.applyDamage(30.0f, nullptr, {0.0f, 0.0f, 10.0f}));
  auto popUps = rig.popUps();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_NEAR(popUps[0]->transform().position().x, 400.0f, 1e-3f);
  EXPECT_FALSE(health.applyDamage(30.0f, nullptr, {0.0f, 0.0f, 10.0f}));  // already dead
  EXPECT_EQ(rig.popUps().size(), 1u);
}

namespace {
// The level's pop-up as the player sees it: the content's "popUpText" template under a canvas
// that fills a 1280 x 720 screen, painted by the widget painter, over a kill 10 m straight ahead
// of the main camera (the crosshair's pixel, 640 x 360).
struct DrawnPopUpRig {
  engine::test::TestWorld t;
  GameObject& painterObject = t.world->createObject("Painter");
  GameObject& canvasObject = t.world->createObject("Canvas");
  popTextManager* manager = nullptr;

  DrawnPopUpRig() {
    screen(*t.world).setSize(1280, 720);
    painterObject.addComponent<WidgetPainter>();
    auto& fill = canvasObject.addComponent<RectPlacement>();
    // Anchors at opposite corners with no extra size stretch the rectangle over the whole screen,
    // which puts its centre at pixel 640, 360.
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.size = {0.0f, 0.0f};
    canvasObject.addComponent<Canvas>();
    GameObject& camera = t.world->createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    content::registerFeedbackTemplates(*t.world);
    manager = &t.world->createObject("popTextManager").addComponent<popTextManager>();
    t.frames(1);
  }

  // The "+200" the last GUI pass drew (its gold, not its dark shadow); null when none.
  const GuiDrawn* drawn() const {
    // Both copies carry the same text, so red tells them apart: above 0.5 is the gold, below 0.2
    // the shadow. The pointer leads into the GUI's own list, so read it before running more
    // frames.
    for (const GuiDrawn& d : t.world->service<Gui>().drawn()) {
      if (d.kind == GuiDrawn::Kind::Text && d.text == "+200" && d.colour.r > 0.5f) return &d;
    }
    return nullptr;
  }
  // The dark copy drawn under it, just below and to the right; null when none.
  const GuiDrawn* shadow() const {
    for (const GuiDrawn& d : t.world->service<Gui>().drawn()) {
      if (d.kind == GuiDrawn::Kind::Text && d.text == "+200" && d.colour.r < 0.2f) return &d;
    }
    return nullptr;
  }
};
}  // namespace

TEST(PopText, TheLevelsPopUpRisesAboveTheHitAndFadesOverItsSecondOfGameTime) {
  DrawnPopUpRig rig;
  rig.manager->instantiatPopUp({0.0f, 0.0f, 10.0f});
  constexpr float kCrosshairY = 360.0f;  // pixels from the top
  struct Sample {
    int frame;  // since the pop-up was made, at 60 a second
    float bottom, opacity;
  };
  std::vector<Sample> samples;
  int frame = 0;
  for (int at : {1, 30, 54}) {  // about 0, 0.5 and 0.9 s
    // Advances by the difference, so steps of 1, 29 and 24 frames land on frames 1, 30 and 54.
    rig.t.frames(at - frame);
    frame = at;
    const GuiDrawn* d = rig.drawn();
    ASSERT_NE(d, nullptr) << "frame " << at;
    EXPECT_FLOAT_EQ(d->fontSize, Gui::kLargeFontSize) << "readable, at frame " << at;
    EXPECT_NEAR(d->min.x + d->size.x * 0.5f, 640.0f, 1.0f) << "over the hit, at frame " << at;
    // Y counts down from the top, so min.y + size.y is the text's lower edge and gets smaller as
    // it rises. The numbers are copied because later frames draw the text anew.
    samples.push_back({at, d->min.y + d->size.y, d->colour.a});
  }
  // The lower edge has to start above y = 320.
  EXPECT_LT(samples[0].bottom, kCrosshairY - 40.0f) << "clear above the crosshair from the start";
  const GuiDrawn* edge = rig.shadow();
  ASSERT_NE(edge, nullptr) << "a dark edge keeps it readable over the sky or a grey hide";
  EXPECT_GT(edge->min.x, rig.drawn()->min.x);
  EXPECT_GT(edge->min.y, rig.drawn()->min.y);
  EXPECT_GT(samples[0].opacity, 0.99f);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_LT(samples[i].bottom, samples[i - 1].bottom - 10.0f) << "rising, at frame " << samples[i].frame;
    EXPECT_LT(samples[i].opacity, samples[i - 1].opacity - 0.1f) << "fading, at frame " << samples[i].frame;
  }
  // Frame 54 is 0.9 s into the second, so some opacity must be left; the paused check below
  // compares against it.
  EXPECT_GT(samples.back().opacity, 0.0f);

  // Paused, it holds where it is, as it is, and stays.
  rig.t.world->setTimeScale(0.0f);
  rig.t.frames(120);
  const GuiDrawn* held = rig.drawn();
  ASSERT_NE(held, nullptr);
  EXPECT_FLOAT_EQ(held->min.y + held->size.y, samples.back().bottom);
  EXPECT_FLOAT_EQ(held->colour.a, samples.back().opacity);

  rig.t.world->setTimeScale(1.0f);
  // 54 + 8 = 62 running frames, just past the 60 that make a second.
  rig.t.frames(8);
  EXPECT_EQ(rig.drawn(), nullptr) << "gone after its second";
}
