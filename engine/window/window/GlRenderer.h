#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "core/World.h"
#include "render/FrameSource.h"
#include "render/SceneView.h"

namespace engine {

class InstanceBatch;
class MeshCollider;

// Draws a world's frame with OpenGL 3.3 core into the current context: sky gradient, terrain,
// one instanced draw per generated mesh kind and per instance batch, the surface marks in one
// more, fog and one sun, then the crosshair or the scope.
// Needs a current context for its whole life. Steady frames allocate nothing on the heap.
// It is also the window's frame source: reading gives the back buffer, so read before the swap.
class GlRenderer final : public FrameRenderer, public FrameSource {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The size of the drawable area the next frames draw into, in pixels.
  void setViewport(int width, int height);
  void render(World& world) override;
  // Draws the GUI pass's widgets and overlays over the scene.
  void finishFrame(World& world) override;

  // Draw calls of the last frame, and what it gathered.
  int drawCalls() const { return drawCalls_; }
  const SceneView& view() const { return view_; }
  // The frame drawn so far, top row first. False, with a reason, before the first frame.
  bool read(RgbImage& image, std::string& error) override;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0, instances = 0;
    int indexCount = 0;
    std::size_t instanceCapacity = 0;
  };
  struct TerrainEntry {
    Handle<Component> owner;
    const MeshCollider* collider = nullptr;
    std::uint32_t changeCount = 0;
    GpuMesh mesh;
    float lowest = 0.0f;  // metres: the mesh's lowest point in the world
  };
  struct BatchEntry {
    Handle<Component> owner;
    const InstanceBatch* batch = nullptr;
    GpuMesh mesh;
    Vec3 boundCentre{0.0f};  // the mesh's bounding sphere, in its own space
    float boundRadius = 0.0f;
    int drawn = 0;  // instances in the buffer this frame: those the camera may see
  };

  void upload(GpuMesh& mesh, const struct MeshData& data, bool instanced);
  void release(GpuMesh& mesh);
  void drawSky();
  void drawTerrain();
  void drawInstances();
  void drawInstanced(GpuMesh& mesh, const std::vector<DrawInstance>& list);
  void drawDecals();
  // Once a frame, before any pass draws batches: each gathered batch's instances that the camera
  // may see (inside the view grown by a margin, so that shadows cast from just outside it still
  // fall, and within the batch's draw distance) go into its instance buffer.
  void cullBatches();
  // The gathered instance batches, one instanced draw each, with whatever program is bound and no
  // uniform set: every batch uses the mesh kinds' vertex layout (position, normal, colour at 0 to 2,
  // the instance's model at 3 to 6 and colour at 7), so a depth-only pass draws them as they are.
  // `shadowCasters` skips the batches that cast no shadow.
  void drawBatches(bool shadowCasters);
  void forgetGoneBatches();
  BatchEntry& batchFor(const InstanceBatch& batch);
  void drawOverlay();
  // Before a GUI pass: the GUI's font texture, and its pictures' textures (uploading those made or
  // changed since).
  void prepareGui(class Gui& gui);
  void uploadImages(class Gui& gui);
  TerrainEntry& terrainFor(const MeshCollider& collider);

  SceneView view_;
  std::array<GpuMesh, kMeshKindCount> meshes_{};
  GpuMesh farGround_;
  GpuMesh decalMesh_;  // the unit disc every surface mark is drawn with
  std::vector<TerrainEntry> terrain_;
  std::vector<BatchEntry> batches_;
  std::vector<DrawInstance> visible_;  // a batch's instances that pass the cull, before upload
  std::vector<unsigned> textures_;     // of the GUI's pictures
  std::vector<float> overlay_;         // x, y, r, g, b, a per vertex, in pixels
  unsigned meshProgram_ = 0, skyProgram_ = 0, overlayProgram_ = 0;
  unsigned skyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0;
  std::size_t overlayCapacity_ = 0;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
  bool drewFrame_ = false;
  // The GUI context whose GL objects this renderer made; it must outlive the renderer.
  void* guiContext_ = nullptr;
};

}  // namespace engine
