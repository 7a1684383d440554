#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "core/World.h"
#include "render/FrameSource.h"
#include "render/SceneView.h"
#include "render/ShadowFrustum.h"

namespace engine {

class InstanceBatch;
class MeshCollider;

// Draws a world's frame with OpenGL 3.3 core into the current context: one instanced draw per
// generated mesh kind and per instance batch, the surface marks in one more, the terrain shaded from the
// lighting's ground palette with a generated detail texture, the sun's shadow map over the area round the
// camera, hemisphere ambient light and fog from the sky, the sky with its sun and clouds, then the crosshair
// or the scope. Instances are culled to the view (and to the shadow box for the map) before they are sent.
// Needs a current context for its whole life. Steady frames allocate nothing on the heap. It is also the
// window's frame source: reading gives the back buffer, so read before the swap.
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

  static constexpr int kShadowMapSize = 768;          // texels a side
  static constexpr float kShadowHalfSize = 40.0f;     // metres each side of the box's centre
  static constexpr float kShadowDepthRange = 150.0f;  // metres before and behind it along the light
  static constexpr int kShadowEveryFrames = 2;        // the map is drawn anew every this many frames
  static constexpr float kCoarseBelowPixels = 14.0f;  // on-screen radius under which a shape is drawn coarse
  static constexpr float kTinyBelowPixels = 4.0f;     // ... and coarsest

  // Draw calls of the last frame (the shadow map's among them, on a frame that drew it), and what
  // it gathered.
  int drawCalls() const { return drawCalls_; }
  int shadowDrawCalls() const { return shadowDrawCalls_; }
  const SceneView& view() const { return view_; }
  // The frame drawn so far, top row first. False, with a reason, before the first frame.
  bool read(RgbImage& image, std::string& error) override;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0, instances = 0;
    // The shadow pass's own instance list, over the same vertices.
    unsigned shadowVao = 0, shadowInstances = 0;
    int indexCount = 0;
    std::size_t instanceCapacity = 0, shadowCapacity = 0;
    Vec3 boundsCentre{0.0f};  // the unit mesh's bounding sphere
    float boundsRadius = 0.0f;
  };
  // Uniform locations of a scene program (-1 where the program has none).
  struct SceneUniforms {
    int viewProjection = -1, shadowMatrix = -1, shadowOffset = -1, camera = -1, sun = -1, sunColour = -1,
        ambientSky = -1, ambientGround = -1, fog = -1, fogDensity = -1, shadowMap = -1, detail = -1,
        grass = -1, dirt = -1, rock = -1, dirtFrom = -1;
  };
  struct TerrainEntry {
    Handle<Component> owner;
    const MeshCollider* collider = nullptr;
    std::uint32_t changeCount = 0;
    GpuMesh mesh;
    float lowest = 0.0f;      // metres: the mesh's lowest point in the world
    Vec2 lo{0.0f}, hi{0.0f};  // its corners on the ground (x, z)
    bool filled = false;      // its triangles cover that rectangle from above, once
  };

  struct BatchEntry {
    Handle<Component> owner;
    const InstanceBatch* batch = nullptr;
    GpuMesh mesh;
    Vec3 boundCentre{0.0f};  // the mesh's bounding sphere, in its own space
    float boundRadius = 0.0f;
    int drawn = 0;    // instances in the buffer this frame: those the camera may see
    int casting = 0;  // instances in the shadow buffer this frame: those in the shadow box
  };

  static SceneUniforms sceneUniformsOf(unsigned program);
  void upload(GpuMesh& mesh, const struct MeshData& data, bool instanced);
  void release(GpuMesh& mesh);
  void makeTextures();
  void makeDome();
  void cull();
  void drawShadowMap();
  void setSceneUniforms(unsigned program, const SceneUniforms& u);
  void drawSky();
  void drawTerrain();
  void drawInstances();
  void sendInstances(GpuMesh& mesh, const std::vector<DrawInstance>& list, bool shadow);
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
  static void measure(TerrainEntry& entry, const struct MeshData& data);
  // The far ground to draw past a terrain: a frame round it when it fills its rectangle, else all.
  GpuMesh& farGroundAround(const TerrainEntry& terrain);

  SceneView view_;
  std::array<GpuMesh, kMeshKindCount> meshes_{};
  std::array<GpuMesh, kMeshKindCount> coarseMeshes_{};  // the smooth kinds' lighter meshes, else empty
  std::array<GpuMesh, kMeshKindCount> tinyMeshes_{};    // ... and lightest
  GpuMesh farGround_;
  GpuMesh farFrame_;                    // the far ground with the terrain's rectangle left out
  Vec2 frameLo_{0.0f}, frameHi_{0.0f};  // ... that rectangle
  GpuMesh decalMesh_;                   // the unit disc every surface mark is drawn with
  std::vector<TerrainEntry> terrain_;
  std::vector<BatchEntry> batches_;
  std::vector<DrawInstance> batchVisible_;  // a batch's instances that pass the cull, before upload
  std::vector<DrawInstance> batchCasters_;  // ... that cast into the shadow box
  std::vector<unsigned> textures_;          // of the GUI's pictures
  // This frame's instances that may show, and those that may cast into the shadow map.
  std::array<std::vector<DrawInstance>, kMeshKindCount> visible_;
  std::array<std::vector<DrawInstance>, kMeshKindCount> farVisible_;   // ... small enough to draw coarse
  std::array<std::vector<DrawInstance>, kMeshKindCount> tinyVisible_;  // ... and coarsest
  std::array<std::vector<DrawInstance>, kMeshKindCount> casters_;
  std::vector<float> overlay_;  // x, y, r, g, b, a per vertex, in pixels
  unsigned meshProgram_ = 0, terrainProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, overlayProgram_ = 0;
  SceneUniforms meshUniforms_, terrainUniforms_;
  unsigned detailTexture_ = 0, cloudTexture_ = 0, shadowTexture_ = 0, shadowFramebuffer_ = 0;
  ShadowFrustum shadow_;
  bool shadowValid_ = false;   // the map holds the casters of the box shadow_
  bool redrawShadow_ = false;  // this frame draws the map anew
  int shadowFramesLeft_ = 0;   // frames until it is drawn again
  unsigned sunProgram_ = 0;    // the sun's disc, over the dome
  unsigned domeProgram_ = 0, domeVao_ = 0, domeVbo_ = 0, domeEbo_ = 0;
  int domeIndexCount_ = 0;
  unsigned skyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0;
  std::size_t overlayCapacity_ = 0;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
  int shadowDrawCalls_ = 0;
  bool drewFrame_ = false;
  // The GUI context whose GL objects this renderer made; it must outlive the renderer.
  void* guiContext_ = nullptr;
};

}  // namespace engine
