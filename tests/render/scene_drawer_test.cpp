#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/World.h"
#include "physics/BoxCollider.h"
#include "render/Appearance.h"
#include "render/SceneDrawings.h"
#include "render/SceneView.h"

namespace engine {
namespace {

// A game's drawing in miniature: it claims objects named "Mine", turns boxes named "Crate" into
// houses, shows the crosshair and looks from (0, 2, -5) when the scene has no camera.
struct MiniDrawing final : SceneDrawer {
  std::vector<std::string>* calls = nullptr;
  void beginGather(World& /*world*/, SceneView& view, float /*aspect*/) override {
    calls->push_back("begin");
    view.marks().crosshair = true;
    if (view.camera().present) return;
    ViewCamera camera;
    camera.present = true;
    camera.position = {0.0f, 2.0f, -5.0f};
    view.setCamera(camera);
  }
  bool drawObject(GameObject& object, SceneView& view, float /*now*/) override {
    if (object.name() != "Mine") return false;
    view.push(MeshKind::Sphere, Mat4(1.0f), Vec4(1.0f));
    return true;
  }
  bool drawBox(const GameObject& object, const Mat4& base, Vec3 size, SceneView& view) override {
    if (object.name() != "Crate") return false;
    view.push(MeshKind::House, glm::scale(base, size), Vec4(1.0f));
    return true;
  }
  void endGather(World& /*world*/, SceneView& /*view*/, float /*now*/) override { calls->push_back("end"); }
};

struct Scene {
  World world{std::make_unique<ManualClock>()};
  SceneView view;
  std::vector<std::string> calls;

  Scene() {
    GameObject& mine = world.createObject("Mine");
    mine.addComponent<BoxCollider>();
    world.createObject("Crate").addComponent<BoxCollider>();
    world.createObject("House").addComponent<BoxCollider>();
    world.createObject("Rock").addComponent<Appearance>().look = Appearance::Look::Rock;
  }
  void addDrawing() {
    auto drawing = std::make_unique<MiniDrawing>();
    drawing->calls = &calls;
    world.service<SceneDrawings>().add(std::move(drawing));
  }
  void frame() {
    world.runFrame();
    view.gather(world, 16.0f / 9.0f);
  }
};

// Without a game's drawing the engine draws what it knows: every solid box as a box, whatever its
// name, and Appearance looks; no camera, no marks.
TEST(SceneDrawer, WithoutOneTheViewDrawsCollidersAsShapesAndLooksAsLooks) {
  Scene s;
  s.frame();
  EXPECT_EQ(s.view.instances(MeshKind::Box).size(), 3u);  // "Mine", "Crate" and "House"
  EXPECT_EQ(s.view.instances(MeshKind::House).size(), 0u);
  EXPECT_EQ(s.view.instances(MeshKind::Rock).size(), 1u);
  EXPECT_FALSE(s.view.camera().present);
  EXPECT_FALSE(s.view.showCrosshair());
}

// A registered drawing is asked once a frame before and after the objects, claims whole objects
// and single boxes, sets the marks and supplies a camera the scene lacks; the rest is the view's.
TEST(SceneDrawer, ARegisteredDrawingClaimsObjectsAndBoxesAndSetsTheMarks) {
  Scene s;
  s.addDrawing();
  s.frame();
  EXPECT_EQ(s.calls, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(s.view.instances(MeshKind::Sphere).size(), 1u);  // "Mine", drawn its own way
  EXPECT_EQ(s.view.instances(MeshKind::House).size(), 1u);   // "Crate"
  EXPECT_EQ(s.view.instances(MeshKind::Box).size(), 1u);     // "House": the drawing did not take it
  EXPECT_EQ(s.view.instances(MeshKind::Rock).size(), 1u);
  EXPECT_TRUE(s.view.showCrosshair());
  ASSERT_TRUE(s.view.camera().present);
  EXPECT_EQ(s.view.camera().position, (Vec3{0.0f, 2.0f, -5.0f}));
  // Marks and instances are the frame's own: the next gather starts clear.
  s.frame();
  EXPECT_EQ(s.calls.size(), 4u);
  EXPECT_EQ(s.view.instances(MeshKind::Sphere).size(), 1u);
}

}  // namespace
}  // namespace engine
