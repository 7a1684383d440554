/*
 * Draws a world's view and its GUI with OpenGL. render() uploads GUI images, gathers the view,
 * culls it into lists, redraws the shadow map when that is due, then draws shapes, terrain,
 * decals, sky and overlay into the framebuffer bound on entry. The drawing steps read what cull()
 * and cullBatches() left, so culling has to come first. finishFrame() adds the GUI's draw data on
 * top and read() copies the picture back. GL objects are made in the constructor or when a thing
 * is first seen, and the destructor frees them, so the GL context must be current in all these
 * calls.
 */
#include "window/GlRenderer.h"

// Must come before the GL header: it makes the header declare the functions themselves, not just
// their pointer types.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "core/Assert.h"
#include "core/Log.h"
#include "physics/MeshCollider.h"
#include "render/InstanceBatch.h"
#include "render/MeshKit.h"
#include "render/NoiseTexture.h"
#include "render/ViewVolume.h"
#include "ui/Gui.h"
#include "window/GlShaders.h"

namespace engine {

namespace {
constexpr float kFarGroundDrop = 0.05f;    // metres below 0, under any real ground
constexpr float kFarGroundHalf = 3000.0f;  // metres from the origin to the far ground's edges
constexpr float kSunDiscDegrees = 0.7f;    // the drawn disc's angular radius at size 1
constexpr float kCloudDrift = 0.004f;      // cloud layer's drift, texture tiles a game second
constexpr int kDetailSize = 256;           // texels a side of the ground's detail texture
constexpr int kCloudSize = 256;
// Fog this thick hides what lies further (its factor under 1/256): nothing there is drawn.
constexpr float kFogOpaque = 2.36f;  // sqrt(ln 256), in units of 1 / fog density
// Texture units the scene programs read.
constexpr int kShadowUnit = 0, kDetailUnit = 1, kCloudUnit = 2;

// Compiles one shader from one or two strings. GL joins them in order, so the second can use
// whatever the first declares, and a #version line can stand only in the first. A failure asserts
// with the driver's log, cut to 1024 bytes.
unsigned compile(GLenum kind, const char* source, const char* more = nullptr) {
  GLuint shader = glCreateShader(kind);
  const char* parts[2] = {source, more};
  glShaderSource(shader, more ? 2 : 1, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024];
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    ENGINE_ASSERT(false, text);
  }
  return shader;
}

// Builds a program from a vertex and a fragment shader. The head goes before the vertex source and
// fragmentMain after the fragment source, which lets the mesh and terrain programs share one scene
// vertex body and one lighting source while differing at the ends.
unsigned link(const char* vertex, const char* fragment, const char* fragmentMain = nullptr,
              const char* vertexHead = nullptr) {
  GLuint program = glCreateProgram();
  GLuint vs = vertexHead ? compile(GL_VERTEX_SHADER, vertexHead, vertex) : compile(GL_VERTEX_SHADER, vertex),
         fs = compile(GL_FRAGMENT_SHADER, fragment, fragmentMain);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024];
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    ENGINE_ASSERT(false, text);
  }
  return program;
}

// Gives -1 for a name the linked program does not use. GL ignores values set at -1, so callers may
// set a uniform that one of their programs lacks.
GLint uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

MeshData meshOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return meshkit::box();
    case MeshKind::Sphere: return meshkit::sphere(1);
    case MeshKind::Cylinder: return meshkit::cylinder(8);
    case MeshKind::Cone: return meshkit::cone(8);
    case MeshKind::House: return meshkit::house();
    case MeshKind::Rock: return meshkit::rock(7);
    case MeshKind::Ellipsoid: return meshkit::ellipsoid(10, 6);
    case MeshKind::Taper: return meshkit::taper(10, 0.0f);
    // The number of kinds, not a shape: it falls through to the empty mesh.
    case MeshKind::Count: break;
  }
  return {};
}

// The smooth kinds' lighter meshes: what a far instance is drawn with, and every one's shadow.
// At the map's ten centimetres a texel a shape's outline needs few facets.
MeshData coarseMeshOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::Sphere: return meshkit::sphere(0);
    case MeshKind::Ellipsoid: return meshkit::ellipsoid(6, 4);
    case MeshKind::Taper: return meshkit::taper(6, 0.0f);
    default: break;
  }
  // An empty mesh means the kind has no lighter version. The constructor then leaves its slot
  // without buffers, and cull() and drawShadowMap() see an index count of 0 and use the full mesh.
  return {};
}

// ... and their lightest, for a shape a few pixels across, whose outline is all that shows.
MeshData tinyMeshOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::Ellipsoid: return meshkit::ellipsoid(4, 3);
    case MeshKind::Taper: return meshkit::taper(4, 0.0f);
    default: break;
  }
  return {};
}

// Appends a rectangle as two triangles. Each vertex is six floats, x, y and then the colour, which
// is the layout the overlay's vertex attributes and its division by 6 depend on.
void quad(std::vector<float>& out, float x0, float y0, float x1, float y1, Vec4 c) {
  const float v[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
  for (const auto& p : v) out.insert(out.end(), {p[0], p[1], c.r, c.g, c.b, c.a});
}

// A line of the given thickness from (x0, y0) to (x1, y1), as two triangles.
void stroke(std::vector<float>& out, float x0, float y0, float x1, float y1, float thickness, Vec4 c) {
  float dx = x1 - x0, dy = y1 - y0;
  float length = std::sqrt(dx * dx + dy * dy);
  // A line of no length has no direction, and the division below would give NaN corners.
  if (length <= 0.0f) return;
  // The line's unit normal times half the thickness. From (0, 0) to (8, 0) with thickness 2 it is
  // (0, 1), so the corners lie at y = 1 and y = -1.
  float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
  const float v[6][2] = {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny},
                         {x0 + nx, y0 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
  for (const auto& p : v) out.insert(out.end(), {p[0], p[1], c.r, c.g, c.b, c.a});
}

// A mipmapped texture that repeats, from generated texels of one or two channels.
unsigned repeatingTexture(const NoiseTexture& data) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The texels are packed without padding, while GL by default expects rows to start at multiples
  // of 4 bytes. One-channel rows of other widths would be read askew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = data.channels == 1 ? GL_RED : GL_RG;
  glTexImage2D(GL_TEXTURE_2D, 0, data.channels == 1 ? GL_R8 : GL_RG8, data.size, data.size, 0, format,
               GL_UNSIGNED_BYTE, data.texels.data());
  // Builds the smaller levels from level 0, so it has to follow the upload.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The nearest mip level, filtered within it: half the cost of blending two levels on a software
  // renderer, and the grain hides the step between them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  return texture;
}

// The length of the matrix's longest axis column: a model scaled by (1, 2, 3) gives 3. Callers
// multiply a bounding radius by it, so an unevenly scaled shape still fits inside its sphere.
// Squares are compared so that one root is enough.
float largestScale(const Mat4& m) {
  float s = std::max(glm::dot(Vec3(m[0]), Vec3(m[0])),
                     std::max(glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))));
  return std::sqrt(s);
}
}  // namespace

// Looks the names up once per program, sparing each frame the search. Both scene programs use the
// same set; a name one of them lacks is kept as -1, which setSceneUniforms() tests for the
// ground's own uniforms.
GlRenderer::SceneUniforms GlRenderer::sceneUniformsOf(unsigned program) {
  SceneUniforms u;
  u.viewProjection = uniform(program, "uViewProjection");
  u.shadowMatrix = uniform(program, "uShadowMatrix");
  u.shadowOffset = uniform(program, "uShadowOffset");
  u.camera = uniform(program, "uCamera");
  u.sun = uniform(program, "uSun");
  u.sunColour = uniform(program, "uSunColour");
  u.ambientSky = uniform(program, "uAmbientSky");
  u.ambientGround = uniform(program, "uAmbientGround");
  u.fog = uniform(program, "uFog");
  u.fogDensity = uniform(program, "uFogDensity");
  u.shadowMap = uniform(program, "uShadowMap");
  u.detail = uniform(program, "uDetail");
  u.grass = uniform(program, "uGrass");
  u.dirt = uniform(program, "uDirt");
  u.rock = uniform(program, "uRock");
  u.dirtFrom = uniform(program, "uDirtFrom");
  return u;
}

GlRenderer::GlRenderer() {
  meshProgram_ = link(glshaders::kSceneVertex, glshaders::kLightingFragment, glshaders::kMeshFragment,
                      glshaders::kMeshVertexHead);
  terrainProgram_ = link(glshaders::kSceneVertex, glshaders::kLightingFragment, glshaders::kTerrainFragment,
                         glshaders::kTerrainVertexHead);
  depthProgram_ = link(glshaders::kDepthVertex, glshaders::kDepthFragment);
  skyProgram_ = link(glshaders::kSkyVertex, glshaders::kSkyFragment);
  domeProgram_ = link(glshaders::kDomeVertex, glshaders::kDomeFragment, nullptr, glshaders::kSkyColour);
  sunProgram_ = link(glshaders::kSunVertex, glshaders::kSunFragment, nullptr, glshaders::kSkyColour);
  overlayProgram_ = link(glshaders::kOverlayVertex, glshaders::kOverlayFragment);
  meshUniforms_ = sceneUniformsOf(meshProgram_);
  terrainUniforms_ = sceneUniformsOf(terrainProgram_);
  // Holds no buffers. The core profile needs some vertex array bound for a draw, and drawSky()
  // uses this one for the shapes it draws without vertex attributes.
  glGenVertexArrays(1, &skyVao_);
  makeDome();
  for (std::size_t k = 0; k < kMeshKindCount; ++k) {
    upload(meshes_[k], meshOf(static_cast<MeshKind>(k)), true);
    MeshData coarse = coarseMeshOf(static_cast<MeshKind>(k));
    if (!coarse.indices.empty()) upload(coarseMeshes_[k], coarse, true);
    MeshData tiny = tinyMeshOf(static_cast<MeshKind>(k));
    if (!tiny.indices.empty()) upload(tinyMeshes_[k], tiny, true);
  }
  upload(decalMesh_, meshkit::disc(12), true);
  MeshData far = meshkit::heightfield(1, kFarGroundHalf, [](float, float) { return -kFarGroundDrop; });
  // White, as in the frame farGroundAround() builds, so both forms of the far ground carry the
  // same vertex colour.
  for (MeshVertex& v : far.vertices) v.colour = Vec3(1.0f);
  upload(farGround_, far, false);
  // Reserved here so that ordinary frames do not allocate; larger scenes still grow the lists.
  terrain_.reserve(16);
  batches_.reserve(64);
  for (auto& list : visible_) list.reserve(1024);
  for (auto& list : farVisible_) list.reserve(1024);
  for (auto& list : tinyVisible_) list.reserve(1024);
  for (auto& list : casters_) list.reserve(1024);
  // Room for 160 quads of 6 vertices of 6 floats. The scope's 96 segments and 2 hairs with the 4
  // strokes of a hit marker come to 102.
  overlay_.reserve(6 * 6 * 160);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glEnableVertexAttribArray(0);
  // A stride of 24 bytes: two floats of position, then four of colour starting at byte 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  makeTextures();
}

// Builds the sky as a grid of unit directions, one ring per elevation and one column per segment.
// Elevation 0 at angle 0 gives (0, 0, 1), and 90 degrees gives (0, 1, 0).
void GlRenderer::makeDome() {
  // Rings closer together near the horizon, where the gradient and the clouds change fastest.
  constexpr float kRings[] = {-20.0f, -3.0f, 0.0f,  1.5f,  3.0f,  4.5f,  6.0f,  8.0f,  10.0f, 12.5f, 15.0f,
                              18.0f,  21.0f, 25.0f, 29.0f, 34.0f, 40.0f, 47.0f, 55.0f, 64.0f, 74.0f, 90.0f};
  constexpr int kSegments = 96;
  constexpr int kRingCount = static_cast<int>(sizeof kRings / sizeof kRings[0]);
  std::vector<Vec3> directions;
  directions.reserve(static_cast<std::size_t>(kRingCount * (kSegments + 1)));
  for (float elevation : kRings) {
    const float e = glm::radians(elevation);
    // One step past the last segment repeats the first direction, so every segment can use column
    // i + 1 without wrapping round. Each ring therefore holds 97 vertices.
    for (int i = 0; i <= kSegments; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kSegments;
      directions.push_back({std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)});
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>((kRingCount - 1) * kSegments * 6));
  for (int r = 0; r + 1 < kRingCount; ++r) {
    for (int i = 0; i < kSegments; ++i) {
      // The cell's corners: a and b on this ring, c and d above them on the next. For the first
      // cell they are 0, 1, 97 and 98.
      const auto a = static_cast<std::uint32_t>(r * (kSegments + 1) + i), b = a + 1,
                 c = a + static_cast<std::uint32_t>(kSegments + 1), d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  domeIndexCount_ = static_cast<int>(indices.size());
  glGenVertexArrays(1, &domeVao_);
  glGenBuffers(1, &domeVbo_);
  glGenBuffers(1, &domeEbo_);
  glBindVertexArray(domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(Vec3)), directions.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers its index buffer, so this binding must be made while domeVao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
}

void GlRenderer::makeTextures() {
  // The ground's grain (red) and its broad patches (green); the clouds' billows.
  const NoiseLayer ground[] = {{8, 4}, {64, 3}};
  detailTexture_ = repeatingTexture(tilingNoise(kDetailSize, ground, 11U));
  const NoiseLayer clouds[] = {{64, 5}};
  cloudTexture_ = repeatingTexture(tilingNoise(kCloudSize, clouds, 29U));

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Storage only, with no texels: drawShadowMap() fills it through the framebuffer below.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Compared as it is sampled, the four nearest texels blended: each tap is a 2 x 2 filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup yields 1, lit, where the point's depth is no greater than the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has depth alone. Naming a colour buffer it does not have could make it
  // incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  ENGINE_ASSERT(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE,
                "the shadow map's framebuffer is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Frees every GL object the renderer made. The GL context must still be current, and so must the
// GUI's context still exist if one was attached.
GlRenderer::~GlRenderer() {
  if (guiContext_) {
    // The ImGui backend works on whichever context is current, so the attached one is switched in
    // for the shutdown and the caller's put back.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(guiContext_));
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::SetCurrentContext(previous);
  }
  // These were made by uploadImages(). The images keep only the texture's name; this list owns it.
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  for (GpuMesh& m : meshes_) release(m);
  for (GpuMesh& m : coarseMeshes_) {
    if (m.vao) release(m);
  }
  for (GpuMesh& m : tinyMeshes_) {
    if (m.vao) release(m);
  }
  release(farGround_);
  if (farFrame_.vao) release(farFrame_);
  release(decalMesh_);
  for (TerrainEntry& t : terrain_) release(t.mesh);
  for (BatchEntry& b : batches_) release(b.mesh);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  const GLuint textures[] = {detailTexture_, cloudTexture_, shadowTexture_};
  glDeleteTextures(3, textures);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &domeVbo_);
  glDeleteBuffers(1, &domeEbo_);
  glDeleteVertexArrays(1, &domeVao_);
  for (unsigned program : {meshProgram_, terrainProgram_, depthProgram_, skyProgram_, domeProgram_,
                           sunProgram_, overlayProgram_})
    glDeleteProgram(program);
}

// Makes the buffers and vertex array for a mesh and computes its bounding sphere. It overwrites
// the names already in the mesh without deleting them, so a mesh in use must go through release()
// first. An instanced mesh also gets instance attributes, and a second vertex array for the shadow
// pass.
void GlRenderer::upload(GpuMesh& mesh, const MeshData& data, bool instanced) {
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Locations 0 to 2 read three consecutive Vec3s at bytes 0, 12 and 24: position, normal and
  // colour. Reordering MeshVertex would break this.
  auto vertexAttributes = [] {
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(a * sizeof(Vec3)));
    }
  };
  auto instanceAttributes = [](GLuint buffer) {
    // The attribute pointers set below remember the buffer bound at that moment, so it has to be
    // bound first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint a = 0; a < 5; ++a) {
      glEnableVertexAttribArray(3 + a);
      // Five consecutive Vec4s of a DrawInstance: the model matrix's four columns at locations 3
      // to 6 and the colour at 7. drawTerrain() sets the same locations as constants.
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                            reinterpret_cast<void*>(a * sizeof(Vec4)));
      // Advances once per instance, not once per vertex.
      glVertexAttribDivisor(3 + a, 1);
    }
  };
  vertexAttributes();
  mesh.indexCount = static_cast<int>(data.indices.size());
  Vec3 lo(0.0f), hi(0.0f);
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    // The first vertex starts the box. Starting from zero would stretch it to the origin for a
    // mesh that lies away from it.
    lo = i == 0 ? data.vertices[i].position : glm::min(lo, data.vertices[i].position);
    hi = i == 0 ? data.vertices[i].position : glm::max(hi, data.vertices[i].position);
  }
  mesh.boundsCentre = (lo + hi) * 0.5f;
  // The distance to the farthest vertex, not half the box's diagonal, which is never smaller: a
  // ball of radius 1 gets 1, not 1.73.
  mesh.boundsRadius = 0.0f;
  for (const MeshVertex& v : data.vertices)
    mesh.boundsRadius = std::max(mesh.boundsRadius, math::distance(v.position, mesh.boundsCentre));
  if (instanced) {
    glGenBuffers(1, &mesh.instances);
    instanceAttributes(mesh.instances);
    // Shares the vertices and indices but has its own instance buffer. Batches fill the view's and
    // the shadow's lists before either is drawn, so one buffer could not hold both.
    glGenVertexArrays(1, &mesh.shadowVao);
    glGenBuffers(1, &mesh.shadowInstances);
    glBindVertexArray(mesh.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    vertexAttributes();
    instanceAttributes(mesh.shadowInstances);
  }
  // Unbound so that a later index buffer binding does not change this mesh's vertex array.
  glBindVertexArray(0);
}

// Deletes a mesh's GL objects and resets it. The reset also zeroes the instance capacities,
// without which a reused mesh would write into buffers that were never sized, and the vao, which
// farGroundAround() tests.
void GlRenderer::release(GpuMesh& mesh) {
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ebo);
  if (mesh.instances) glDeleteBuffers(1, &mesh.instances);
  if (mesh.shadowInstances) glDeleteBuffers(1, &mesh.shadowInstances);
  if (mesh.shadowVao) glDeleteVertexArrays(1, &mesh.shadowVao);
  glDeleteVertexArrays(1, &mesh.vao);
  mesh = GpuMesh{};
}

void GlRenderer::setViewport(int width, int height) {
  // At least one pixel each way: render() divides width by height, and a minimised window may
  // report 0.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

// Draws one frame up to the overlay. The steps share GL state and view_, so their order matters;
// finishFrame() adds its GUI calls to the count reset here.
void GlRenderer::render(World& world) {
  drawCalls_ = shadowDrawCalls_ = 0;
  // Before the GUI pass, so that a picture made since the last frame is drawn in this one.
  if (Gui* gui = world.findService<Gui>()) prepareGui(*gui);
  view_.gather(world, static_cast<float>(width_) / static_cast<float>(height_));
  GLint target = 0;  // the window's framebuffer, whichever it is
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // glClear obeys the scissor box and the depth mask. State left by an earlier pass, such as the
  // GUI's, would otherwise leave part of the depth buffer uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Less or equal, not less: the sky lies at the far plane, at the very depth the buffer is
  // cleared to.
  glDepthFunc(GL_LEQUAL);
  // The map is drawn every few frames and read in between with the box it was drawn for: a
  // creature's shadow trails it by a frame at most, for a good share of the frame's cost.
  const bool shadows = view_.camera().present && view_.lighting().shadows;
  // The countdown runs only while shadows are on and the map is valid, since the tests before it
  // cut it short. With an interval of 2, a map drawn in one frame is kept for the next and redrawn
  // in the one after.
  redrawShadow_ = shadows && (!shadowValid_ || --shadowFramesLeft_ <= 0);
  // Shadows that come back later must start with a fresh map, not the old box.
  if (!shadows) shadowValid_ = false;
  if (view_.camera().present) {
    // cull() also places the shadow box, which cullBatches() tests its casters against, so it goes
    // first.
    cull();
    cullBatches();
    if (redrawShadow_) drawShadowMap();
  }
  // The shadow pass bound its own framebuffer and set a viewport of the map's size; both are put
  // back here.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width_, height_);
  // No colour clear: the sky, drawn last at the far plane, covers every pixel nothing else did.
  glClear(GL_DEPTH_BUFFER_BIT);
  if (view_.camera().present) {
    // Bound again each frame because uploadImages() and the GUI backend bind textures too.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0 + kDetailUnit);
    glBindTexture(GL_TEXTURE_2D, detailTexture_);
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glActiveTexture(GL_TEXTURE0);
    // Near things first, so that the ground behind them is not shaded for nothing.
    glUseProgram(meshProgram_);
    setSceneUniforms(meshProgram_, meshUniforms_);
    drawInstances();
    glUseProgram(terrainProgram_);
    setSceneUniforms(terrainProgram_, terrainUniforms_);
    drawTerrain();
    // Uniform values stay with their program, so those set before drawInstances() still hold and
    // need no second upload.
    glUseProgram(meshProgram_);
    drawDecals();
  }
  // Last of the scene, behind everything at the far plane: only the pixels that show sky pay
  // for its shading.
  drawSky();
  drawOverlay();
  drewFrame_ = true;
}

// Sorts the frame's instances by kind into those drawn in full, with the coarse mesh or with the
// tiny one, and into shadow casters. An instance in view enters just one of the first three lists;
// whether it casts is decided separately.
void GlRenderer::cull() {
  const ViewCamera& cam = view_.camera();
  const Lighting& light = view_.lighting();
  const ViewVolume volume(cam.projection * cam.view);
  // The shadow box lies mostly ahead of the camera, where the casters are seen.
  Vec3 ahead = math::projectOnPlane(math::rotate(cam.rotation, math::kForward), math::kUp);
  // Looking straight up or down leaves almost nothing on the ground plane to normalise, so the box
  // is centred on the camera instead.
  ahead = math::sqrMagnitude(ahead) > 1.0e-6f ? math::normalized(ahead) : math::kZero;
  // Half the half size ahead: with a half size of 40 m the box would reach 60 m forward and 20 m
  // back. Between redraws shadow_ keeps the box the stored map was made with.
  if (redrawShadow_)
    shadow_ = ShadowFrustum(light.sunDirection, cam.position + ahead * (kShadowHalfSize * 0.5f),
                            kShadowHalfSize, kShadowDepthRange, kShadowMapSize);
  // A density of 0.01 hides everything past 236 m; with no fog the limit is infinite and nothing
  // is dropped for it.
  const float fogEnd = light.fogDensity > 0.0f ? kFogOpaque / light.fogDensity : math::kInfinity;
  // Pixels a metre spans at a metre's distance: a shape smaller on screen than a few pixels' radius
  // takes its kind's lighter mesh, whose facets are too small there to show.
  const float pixelsPerMetre = cam.projection[1][1] * 0.5f * static_cast<float>(height_);
  // Radius per metre of distance, so the loop multiplies and never divides. At 540 pixels a metre,
  // a limit of 5.4 pixels would give 0.01: a shape 100 m away is below it when its radius is under
  // 1 m.
  const float coarseBelow = kCoarseBelowPixels / pixelsPerMetre,
              tinyBelow = kTinyBelowPixels / pixelsPerMetre;
  // A caster smaller than the map's texels leaves no shadow of its own.
  const float smallestCaster = shadow_.texelSize();
  for (std::size_t k = 0; k < kMeshKindCount; ++k) {
    // Clearing keeps the capacity, so steady frames reuse the memory.
    visible_[k].clear();
    farVisible_[k].clear();
    tinyVisible_[k].clear();
    casters_[k].clear();
    const GpuMesh& mesh = meshes_[k];
    const bool hasCoarse = coarseMeshes_[k].indexCount > 0, hasTiny = tinyMeshes_[k].indexCount > 0;
    for (const DrawInstance& d : view_.instances(static_cast<MeshKind>(k))) {
      Vec3 centre = Vec3(d.model * Vec4(mesh.boundsCentre, 1.0f));
      float radius = mesh.boundsRadius * largestScale(d.model);
      const float distance = math::distance(centre, cam.position);
      if (distance - radius < fogEnd && volume.touches(centre, radius)) {
        // The lightest mesh is tried first, since a shape that small would usually pass the coarse
        // test as well.
        if (hasTiny && radius < tinyBelow * distance) {
          tinyVisible_[k].push_back(d);
        } else {
          (hasCoarse && radius < coarseBelow * distance ? farVisible_ : visible_)[k].push_back(d);
        }
      }
      // Tested apart from the view, since a shape off screen can still throw its shadow into it.
      if (redrawShadow_ && radius >= smallestCaster && shadow_.touches(centre, radius))
        casters_[k].push_back(d);
    }
  }
}

void GlRenderer::drawShadowMap() {
  // Terrain does not cast: hills as gentle as a level's never rise between a point and a sun this
  // high, and the ground's facing already darkens its far side. Everything standing on it does.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  // render() sets the window's viewport again afterwards. The clear below leaves uncovered texels
  // at the farthest depth, so nothing there is in shadow.
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(uniform(depthProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(shadow_.viewProjection()));
  // Both faces: the scenery's shapes are not all closed. The offset keeps lit faces off their own
  // stored depth.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 2.0f);
  for (std::size_t k = 0; k < kMeshKindCount; ++k) {
    const std::vector<DrawInstance>& list = casters_[k];
    if (list.empty()) continue;
    // The coarse mesh where the kind has one, whatever mesh the view uses for the same instance.
    GpuMesh& mesh = coarseMeshes_[k].indexCount > 0 ? coarseMeshes_[k] : meshes_[k];
    sendInstances(mesh, list, true);
    glBindVertexArray(mesh.shadowVao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++drawCalls_;
    ++shadowDrawCalls_;
  }
  // drawBatches() counts only in drawCalls_; the difference is the batches' part of the shadow
  // pass.
  const int before = drawCalls_;
  drawBatches(true);
  shadowDrawCalls_ += drawCalls_ - before;
  glDisable(GL_POLYGON_OFFSET_FILL);
  // From here setSceneUniforms() uses the map's matrix, and render() starts counting down to the
  // next redraw.
  shadowValid_ = true;
  shadowFramesLeft_ = kShadowEveryFrames;
}

// Uploads a list into one of the mesh's two instance buffers, which must exist, so the mesh has to
// have been uploaded as instanced.
void GlRenderer::sendInstances(GpuMesh& mesh, const std::vector<DrawInstance>& list, bool shadow) {
  std::size_t& capacity = shadow ? mesh.shadowCapacity : mesh.instanceCapacity;
  glBindBuffer(GL_ARRAY_BUFFER, shadow ? mesh.shadowInstances : mesh.instances);
  if (list.size() > capacity) {
    // Doubled so that a slowly growing list does not reallocate every frame: 100 instances
    // arriving at a capacity of 60 make room for 200. The buffer never shrinks.
    capacity = list.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(DrawInstance)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  // Replaces only the front of the buffer. Old instances may remain behind it, so draws must pass
  // the list's size as their count.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(DrawInstance)),
                  list.data());
}

// Sets the frame's camera, light, fog and shadow values. glUniform writes to the program in use,
// so the caller must have selected the program u belongs to.
void GlRenderer::setSceneUniforms(unsigned /*program*/, const SceneUniforms& u) {
  const ViewCamera& cam = view_.camera();
  const Lighting& light = view_.lighting();
  Mat4 viewProjection = cam.projection * cam.view;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Without a map, every point looks it up off the map, where it is lit.
  Mat4 toMap(0.0f);
  // With the first three columns zero, any point maps to (-1, -1, -1), outside the map's 0 to 1
  // range.
  toMap[3] = Vec4(-1.0f, -1.0f, -1.0f, 1.0f);
  if (shadowValid_) toMap = shadow_.textureMatrix();
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toMap));
  // One and a half texels in world units: with texels of 0.1 m it is 0.15 m.
  glUniform1f(u.shadowOffset, 1.5f * shadow_.texelSize());
  glUniform1i(u.shadowMap, kShadowUnit);
  glUniform3fv(u.camera, 1, glm::value_ptr(cam.position));
  // The light's direction of travel. A zero vector cannot be normalised, so it counts as shining
  // straight down.
  Vec3 sun =
      math::sqrMagnitude(light.sunDirection) > 0.0f ? math::normalized(light.sunDirection) : -math::kUp;
  glUniform3fv(u.sun, 1, glm::value_ptr(sun));
  glUniform3fv(u.sunColour, 1, glm::value_ptr(light.sunColour));
  glUniform3fv(u.ambientSky, 1, glm::value_ptr(light.ambientSky));
  glUniform3fv(u.ambientGround, 1, glm::value_ptr(light.ambientGround));
  glUniform3fv(u.fog, 1, glm::value_ptr(light.horizon));
  glUniform1f(u.fogDensity, light.fogDensity);
  // Only a program that uses the detail texture has this location; for the others the ground's
  // colours would be set for nothing.
  if (u.detail >= 0) {
    glUniform1i(u.detail, kDetailUnit);
    glUniform3fv(u.grass, 1, glm::value_ptr(light.grass));
    glUniform3fv(u.dirt, 1, glm::value_ptr(light.dirt));
    glUniform3fv(u.rock, 1, glm::value_ptr(light.rock));
    glUniform1f(u.dirtFrom, light.dirtFromHeight);
  }
}

// Draws the background where nothing nearer was drawn, so it runs after the scene. It tests depth
// but does not write it.
void GlRenderer::drawSky() {
  const ViewCamera& cam = view_.camera();
  const Lighting& light = view_.lighting();
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  ++drawCalls_;
  // One triangle of three vertices, with no buffers behind it.
  if (!cam.present) {
    // No camera (menus): the plain gradient, bottom to top.
    glUseProgram(skyProgram_);
    glUniform3fv(uniform(skyProgram_, "uHorizon"), 1, glm::value_ptr(light.horizon));
    glUniform3fv(uniform(skyProgram_, "uZenith"), 1, glm::value_ptr(light.zenith));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Writing must be on again before leaving, on both ways out.
    glDepthMask(GL_TRUE);
    return;
  }
  Vec3 sun =
      math::sqrMagnitude(light.sunDirection) > 0.0f ? math::normalized(light.sunDirection) : -math::kUp;
  // Size 1 gives 0.7 degrees, about 0.0122 radians. A negative size counts as 0, which draws no
  // disc.
  const float disc = glm::radians(kSunDiscDegrees * std::max(light.sunDiscSize, 0.0f));
  // The drift wraps every thousand tiles, before the float loses the fraction.
  const float drift = std::fmod(view_.time() * kCloudDrift, 1000.0f);
  const Mat4 viewProjection = cam.projection * cam.view;
  // Shared by the dome and the sun's square: both are built on the same sky colour source, so they
  // need the same values. A name one of them does not use is ignored.
  auto skyUniforms = [&](unsigned p) {
    glUseProgram(p);
    glUniformMatrix4fv(uniform(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uniform(p, "uCamera"), 1, glm::value_ptr(cam.position));
    glUniform3fv(uniform(p, "uHorizon"), 1, glm::value_ptr(light.horizon));
    glUniform3fv(uniform(p, "uZenith"), 1, glm::value_ptr(light.zenith));
    glUniform3fv(uniform(p, "uSun"), 1, glm::value_ptr(sun));
    glUniform3fv(uniform(p, "uSunColour"), 1, glm::value_ptr(light.sunColour));
    glUniform3fv(uniform(p, "uCloudColour"), 1, glm::value_ptr(light.cloudColour));
    glUniform1f(uniform(p, "uCloudCover"), math::clamp01(light.cloudCover));
    // The second axis moves at 0.4 of the first, so the clouds drift at a slant.
    glUniform2f(uniform(p, "uCloudDrift"), drift, drift * 0.4f);
    glUniform1i(uniform(p, "uClouds"), kCloudUnit);
  };
  skyUniforms(domeProgram_);
  glBindVertexArray(domeVao_);
  glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);
  // The disc in a square of its own, blended over the dome where the view holds it: a per-pixel
  // disc over the whole dome cost more than the dome itself on a software renderer.
  const float reach = std::tan(disc * 1.3f) * 1.2f;
  // The light travels along sun, so the sun itself lies the opposite way from the camera. The 10 m
  // is arbitrary, since only the direction affects where it falls on screen.
  const Vec4 toSun = viewProjection * Vec4(cam.position - sun * 10.0f, 1.0f);
  const float margin = toSun.w * (1.0f + reach * cam.projection[0][0]);
  // w is negative for a sun behind the camera, so no disc is drawn on the opposite side of the
  // sky.
  if (disc > 0.0f && toSun.w > 0.0f && std::abs(toSun.x) < margin && std::abs(toSun.y) < margin) {
    skyUniforms(sunProgram_);
    // Cosines of 1.3 times the disc's angle and of the angle itself. The wider angle has the
    // smaller cosine.
    glUniform2f(uniform(sunProgram_, "uSunDisc"), std::cos(disc * 1.3f), std::cos(disc));
    glUniform1f(uniform(sunProgram_, "uSunReach"), reach);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    ++drawCalls_;
  }
  glDepthMask(GL_TRUE);
}

// Finds a terrain's lowest point, its rectangle seen from above, and whether it fills that
// rectangle. The data must be the world-space mesh just uploaded. A mesh without vertices gets
// zeros and does not count as filled.
void GlRenderer::measure(TerrainEntry& entry, const MeshData& data) {
  entry.lowest = 0.0f;
  entry.lo = entry.hi = Vec2(0.0f);
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    const Vec3& p = data.vertices[i].position;
    entry.lowest = i == 0 ? p.y : std::min(entry.lowest, p.y);
    entry.lo = i == 0 ? Vec2(p.x, p.z) : glm::min(entry.lo, Vec2(p.x, p.z));
    entry.hi = i == 0 ? Vec2(p.x, p.z) : glm::max(entry.hi, Vec2(p.x, p.z));
  }
  // Seen from above, do its triangles cover the rectangle round them, once, without a gap?
  float area = 0.0f;
  // Adds up the triangles' areas on the ground plane. The absolute value keeps triangles of
  // opposite winding from cancelling out.
  for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const Vec3& a = data.vertices[data.indices[i]].position;
    const Vec3& b = data.vertices[data.indices[i + 1]].position;
    const Vec3& c = data.vertices[data.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) * 0.5f;
  }
  const Vec2 size = entry.hi - entry.lo;
  const float rect = size.x * size.y;
  // A terrain of 100 by 50 m must sum to 5000 square metres, give or take 5. It must also lie
  // inside the far ground's edges, or the frame built round it would fold over itself.
  entry.filled = rect > 0.0f && std::abs(area - rect) <= rect * 1.0e-3f &&
                 glm::all(glm::lessThan(glm::abs(entry.lo), Vec2(kFarGroundHalf))) &&
                 glm::all(glm::lessThan(glm::abs(entry.hi), Vec2(kFarGroundHalf)));
}

// Picks the far ground for a single terrain: the whole plane when the terrain has gaps, else a
// frame with the terrain's rectangle cut out. The frame is kept and rebuilt only when that
// rectangle changes.
GlRenderer::GpuMesh& GlRenderer::farGroundAround(const TerrainEntry& terrain) {
  if (!terrain.filled) return farGround_;
  if (farFrame_.vao != 0 && terrain.lo == frameLo_ && terrain.hi == frameHi_) return farFrame_;
  // upload() would overwrite the old frame's names and leak its buffers.
  if (farFrame_.vao != 0) release(farFrame_);
  // Four quads round the terrain's rectangle, out to the far ground's edge.
  const float o = kFarGroundHalf, y = -kFarGroundDrop;
  const Vec2 lo = terrain.lo, hi = terrain.hi;
  MeshData frame;
  // Corners 0 to 3 go round the outer edge and 4 to 7 round the hole in the same order, so corner
  // 4 + i lies inside corner i.
  const Vec2 corners[8] = {{-o, -o}, {o, -o}, {o, o}, {-o, o}, lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (const Vec2& c : corners) frame.vertices.push_back({{c.x, y, c.y}, math::kUp, Vec3(1.0f)});
  for (std::uint32_t side = 0; side < 4; ++side) {
    const std::uint32_t next = (side + 1) % 4;
    // Side 0 gives the triangles 0, 1, 5 and 0, 5, 4; for side 3, next wraps to 0 and closes the
    // ring.
    frame.indices.insert(frame.indices.end(), {side, next, 4 + next, side, 4 + next, 4 + side});
  }
  upload(farFrame_, frame, false);
  frameLo_ = lo;
  frameHi_ = hi;
  return farFrame_;
}

// Gives the GPU mesh for a collider, building it at first sight and again when its transform has
// changed. The reference points into terrain_, which a later call may rearrange or grow, so it
// must be used before the next one.
GlRenderer::TerrainEntry& GlRenderer::terrainFor(const MeshCollider& collider) {
  // Forget meshes whose collider is gone, then reuse or build this one's.
  for (std::size_t i = 0; i < terrain_.size();) {
    // Entries are matched by address, so dead ones go first: a new collider could be placed where
    // an old one was and would find its mesh.
    if (!terrain_[i].owner) {
      release(terrain_[i].mesh);
      // The last entry fills the gap and i stays put, so the moved entry is checked too.
      terrain_[i] = terrain_.back();
      terrain_.pop_back();
    } else {
      ++i;
    }
  }
  std::uint32_t changes = collider.transform().changeCount();
  for (TerrainEntry& t : terrain_) {
    if (t.collider != &collider) continue;
    if (t.changeCount == changes) return t;
    release(t.mesh);
    // The transform is baked into the vertices, which is why a moved collider needs a new mesh and
    // why drawTerrain() can use an identity matrix.
    MeshData data =
        meshkit::terrain(collider.vertices(), collider.indices(), collider.transform().localToWorldMatrix());
    upload(t.mesh, data, false);
    measure(t, data);
    t.changeCount = changes;
    return t;
  }
  TerrainEntry entry;
  entry.owner = const_cast<MeshCollider*>(&collider);
  entry.collider = &collider;
  entry.changeCount = changes;
  MeshData data =
      meshkit::terrain(collider.vertices(), collider.indices(), collider.transform().localToWorldMatrix());
  upload(entry.mesh, data, false);
  measure(entry, data);
  terrain_.push_back(entry);
  return terrain_.back();
}

// Draws each terrain with its own call, then the far ground beneath them.
void GlRenderer::drawTerrain() {
  // Terrain is not instanced: its instance attributes are constants (white, and the identity but
  // for the far ground's drop).
  glDisable(GL_CULL_FACE);
  // A first pass over all terrains, which also builds missing meshes. Starting at 0 keeps the far
  // ground from rising over high terrain: with a lowest point of -3 it lies at -3.05, with one of
  // 5 at -0.05.
  float lowest = 0.0f;
  for (const MeshCollider* collider : view_.terrain())
    lowest = std::min(lowest, terrainFor(*collider).lowest);
  // These meshes have no instance arrays at locations 3 to 7, so GL feeds the shader these
  // constants. The first three are the matrix's axis columns, 6 is its translation and 7 the
  // colour.
  for (GLuint a = 0; a < 3; ++a) {
    Vec4 column(0.0f);
    column[static_cast<int>(a)] = 1.0f;
    glVertexAttrib4fv(3 + a, glm::value_ptr(column));
  }
  glVertexAttrib4f(6, 0.0f, 0.0f, 0.0f, 1.0f);
  glVertexAttrib4f(7, 1.0f, 1.0f, 1.0f, 1.0f);
  for (const MeshCollider* collider : view_.terrain()) {
    GpuMesh& mesh = terrainFor(*collider).mesh;
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  // The far ground lies under the lowest terrain, or it would show through every hollow; drawn
  // after the terrain, it is shaded only past its edge. Round one terrain that fills its rectangle
  // it leaves that out: a software renderer pays for each pixel the terrain hides from it too.
  glVertexAttrib4f(6, 0.0f, lowest, 0.0f, 1.0f);
  const GpuMesh& far =
      view_.terrain().size() == 1 ? farGroundAround(terrainFor(*view_.terrain().front())) : farGround_;
  glBindVertexArray(far.vao);
  glDrawElements(GL_TRIANGLES, far.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

// Draws the culled shapes, at most one call for each kind and level of detail, and then the
// batches. It relies on the mesh program and its uniforms being set.
void GlRenderer::drawInstances() {
  // Generated shapes face outwards; in this left-handed view their fronts wind clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  for (std::size_t k = 0; k < kMeshKindCount; ++k) {
    if (!visible_[k].empty()) drawInstanced(meshes_[k], visible_[k]);
    if (!farVisible_[k].empty()) drawInstanced(coarseMeshes_[k], farVisible_[k]);
    if (!tinyVisible_[k].empty()) drawInstanced(tinyMeshes_[k], tinyVisible_[k]);
  }
  drawBatches(false);
  glDisable(GL_CULL_FACE);
}

// Uploads the list and draws it at once; the next upload to the same mesh overwrites it. Callers
// pass lists that are not empty.
void GlRenderer::drawInstanced(GpuMesh& mesh, const std::vector<DrawInstance>& list) {
  sendInstances(mesh, list, false);
  glBindVertexArray(mesh.vao);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(list.size()));
  ++drawCalls_;
}

void GlRenderer::drawDecals() {
  // Every mark in one blended call, pulled towards the eye so the surface under it never wins.
  const std::vector<DrawInstance>& list = view_.decals();
  if (list.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Marks test depth but do not write it, so overlapping ones blend and none hides another.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  drawInstanced(decalMesh_, list);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::forgetGoneBatches() {
  for (std::size_t i = 0; i < batches_.size();) {
    if (!batches_[i].owner) {
      release(batches_[i].mesh);
      batches_[i] = batches_.back();
      batches_.pop_back();
    } else {
      ++i;
    }
  }
}

// Finds a batch's GPU side by address, or makes it. The mesh is uploaded only then, so later
// changes to the batch's mesh do not show. The reference lasts until another batch is added or
// removed.
GlRenderer::BatchEntry& GlRenderer::batchFor(const InstanceBatch& batch) {
  for (BatchEntry& b : batches_) {
    if (b.batch == &batch) return b;
  }
  // First seen: the mesh, its bounds, and an instance buffer of the batch's whole capacity.
  BatchEntry entry;
  entry.owner = const_cast<InstanceBatch*>(&batch);
  entry.batch = &batch;
  upload(entry.mesh, batch.mesh(), true);
  // cullBatches() writes without checking for room, so both instance buffers are sized here and a
  // batch must not hold more instances than its capacity at this point.
  entry.mesh.instanceCapacity = batch.capacity();
  glBindBuffer(GL_ARRAY_BUFFER, entry.mesh.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity() * sizeof(DrawInstance)), nullptr,
               GL_DYNAMIC_DRAW);
  entry.mesh.shadowCapacity = batch.capacity();
  glBindBuffer(GL_ARRAY_BUFFER, entry.mesh.shadowInstances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity() * sizeof(DrawInstance)), nullptr,
               GL_DYNAMIC_DRAW);
  const auto& vertices = batch.mesh().vertices;
  if (!vertices.empty()) {
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    entry.boundCentre = (lo + hi) * 0.5f;
    // Half the box's diagonal: somewhat larger than needed for round shapes, which makes culling
    // keep a little more but never lose a visible one.
    entry.boundRadius = math::magnitude(hi - lo) * 0.5f;
  }
  // One pair of working lists serves all batches, so it is sized for the largest.
  if (batchVisible_.capacity() < batch.capacity()) batchVisible_.reserve(batch.capacity());
  if (batchCasters_.capacity() < batch.capacity()) batchCasters_.reserve(batch.capacity());
  batches_.push_back(entry);
  return batches_.back();
}

// Selects and uploads each batch's visible and casting instances. Dead entries go first, before
// batchFor() compares addresses.
void GlRenderer::cullBatches() {
  forgetGoneBatches();
  constexpr float kShadowMargin = 12.0f;  // metres outside the view whose casters still count
  const ViewCamera& cam = view_.camera();
  // The view's side planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside), from the rows of the
  // combined matrix, normalised so that their distances are in metres.
  const Mat4 m = glm::transpose(cam.projection * cam.view);
  // Left, right, bottom, top and near. There is no far plane; the batch's own draw distance limits
  // that side.
  Vec4 planes[5] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2]};
  for (Vec4& p : planes) p /= math::magnitude(Vec3(p));
  for (const InstanceBatch* batch : view_.batches()) {
    BatchEntry& entry = batchFor(*batch);
    batchVisible_.clear();
    batchCasters_.clear();
    const float reach = batch->drawDistance;
    // In frames that keep the old map no casters are gathered, and the casting count becomes 0.
    const bool casts = redrawShadow_ && batch->castsShadow;
    for (const DrawInstance& instance : batch->instances()) {
      const Mat4& model = instance.model;
      const Vec3 centre = Vec3(model * Vec4(entry.boundCentre, 1.0f));
      const float scale = std::max({math::magnitude(Vec3(model[0])), math::magnitude(Vec3(model[1])),
                                    math::magnitude(Vec3(model[2]))});
      const float radius = entry.boundRadius * scale;
      // The map takes only what stands in its box: far fewer than the view sees.
      if (casts && shadow_.touches(centre, radius)) batchCasters_.push_back(instance);
      // Measured to the sphere's near side: a reach of 100 m and a radius of 2 m keep an instance
      // up to 102 m. A reach of 0 means no limit. The shadow test stands before this, so an
      // instance beyond the reach may still cast.
      if (reach > 0.0f && math::magnitude(centre - cam.position) > reach + radius) continue;
      bool inside = true;
      for (const Vec4& p : planes) {
        // The signed distance to the plane, negative outside. A shape of radius 3 is dropped once
        // its centre lies more than 15 m outside.
        if (math::dot(Vec3(p), centre) + p.w < -(radius + kShadowMargin)) {
          inside = false;
          break;
        }
      }
      if (inside) batchVisible_.push_back(instance);
    }
    // The next batch overwrites the shared lists, so the counts are kept here for drawBatches(),
    // which draws from the buffers alone.
    entry.drawn = static_cast<int>(batchVisible_.size());
    entry.casting = static_cast<int>(batchCasters_.size());
    if (!batchCasters_.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, entry.mesh.shadowInstances);
      glBufferSubData(GL_ARRAY_BUFFER, 0,
                      static_cast<GLsizeiptr>(batchCasters_.size() * sizeof(DrawInstance)),
                      batchCasters_.data());
    }
    if (batchVisible_.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, entry.mesh.instances);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batchVisible_.size() * sizeof(DrawInstance)),
                    batchVisible_.data());
  }
}

// Draws what cullBatches() last uploaded, for the shadow map or for the view. The caller selects
// the program and the framebuffer; empty selections cost no call.
void GlRenderer::drawBatches(bool shadowCasters) {
  for (const InstanceBatch* batch : view_.batches()) {
    if (shadowCasters && !batch->castsShadow) continue;
    const BatchEntry& entry = batchFor(*batch);
    const int count = shadowCasters ? entry.casting : entry.drawn;
    if (count == 0) continue;
    glBindVertexArray(shadowCasters ? entry.mesh.shadowVao : entry.mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, entry.mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++drawCalls_;
  }
}

// Rebuilds the scope or crosshair and the hit marker as triangles in pixels, then draws them in
// one blended call. Later shapes cover earlier ones, so the order of appending is the order of
// layers.
void GlRenderer::drawOverlay() {
  overlay_.clear();
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float cx = w * 0.5f, cy = h * 0.5f;
  if (view_.showScope()) {
    // A black mask with a round window, and thin cross hairs across it.
    const float r = std::min(w, h) * 0.42f, far = std::max(w, h) * 2.0f;
    constexpr int kSegments = 96;
    const Vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    // Each segment is a quad from the window's circle out to a far one. At 1920 by 1080 the
    // window's radius is about 454 and the outer one 3840, well past the corners at 1101.
    for (int i = 0; i < kSegments; ++i) {
      float a0 = 6.2831853f * static_cast<float>(i) / kSegments,
            a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
      float in0x = cx + r * std::cos(a0), in0y = cy + r * std::sin(a0), in1x = cx + r * std::cos(a1),
            in1y = cy + r * std::sin(a1);
      float out0x = cx + far * std::cos(a0), out0y = cy + far * std::sin(a0), out1x = cx + far * std::cos(a1),
            out1y = cy + far * std::sin(a1);
      overlay_.insert(overlay_.end(),
                      {in0x, in0y, 0, 0, 0, 1, out0x, out0y, 0, 0, 0, 1, out1x, out1y, 0, 0, 0, 1,
                       in0x, in0y, 0, 0, 0, 1, out1x, out1y, 0, 0, 0, 1, in1x,  in1y,  0, 0, 0, 1});
    }
    quad(overlay_, cx - r, cy - 0.75f, cx + r, cy + 0.75f, black);
    quad(overlay_, cx - 0.75f, cy - r, cx + 0.75f, cy + r, black);
  } else if (view_.showCrosshair()) {
    // Four ticks around a gap, with a dark rim so they read on sky and on grass.
    const float gap = 6.0f, len = 10.0f, t = 2.0f;
    const Vec4 rim{0.0f, 0.0f, 0.0f, 0.6f}, tick{1.0f, 1.0f, 1.0f, 0.95f};
    // The rim goes first, 1.5 pixels larger each way, and the ticks cover its middle. With the
    // centre at x = 960 the left tick spans 944 to 954 and its rim 942.5 to 955.5.
    for (int pass = 0; pass < 2; ++pass) {
      float e = pass == 0 ? 1.5f : 0.0f;
      Vec4 c = pass == 0 ? rim : tick;
      quad(overlay_, cx - gap - len - e, cy - t - e, cx - gap + e, cy + t + e, c);
      quad(overlay_, cx + gap - e, cy - t - e, cx + gap + len + e, cy + t + e, c);
      quad(overlay_, cx - t - e, cy - gap - len - e, cx + t + e, cy - gap + e, c);
      quad(overlay_, cx - t - e, cy + gap - e, cx + t + e, cy + gap + len + e, c);
      quad(overlay_, cx - 1.0f - e, cy - 1.0f - e, cx + 1.0f + e, cy + 1.0f + e, c);
    }
  }
  if (view_.showHitMarker()) {
    // Four short diagonal strokes around the centre, clear of the crosshair's ticks.
    const Vec4 colour =
        view_.hitMarkerOnHead() ? Vec4{1.0f, 0.2f, 0.15f, 0.95f} : Vec4{1.0f, 1.0f, 1.0f, 0.95f};
    const float inner = 9.0f, outer = 17.0f;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f})
        stroke(overlay_, cx + sx * inner, cy + sy * inner, cx + sx * outer, cy + sy * outer, 2.0f, colour);
    }
  }
  // Leaves before any GL state is changed.
  if (overlay_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glUniform2f(uniform(overlayProgram_, "uScreen"), w, h);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // Sized to the vector's capacity, not its size, so the buffer is reallocated only after the
  // vector itself has grown.
  if (overlay_.size() > overlayCapacity_) {
    overlayCapacity_ = overlay_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayCapacity_ * sizeof(float)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(overlay_.size() * sizeof(float)),
                  overlay_.data());
  // Six floats a vertex: a single quad of 36 floats makes 6 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay_.size() / 6));
  ++drawCalls_;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// Draws the GUI's finished draw data over the frame, so the GUI pass must have ended. Without a
// GUI, or with nothing in it, no state changes.
void GlRenderer::finishFrame(World& world) {
  Gui* gui = world.findService<Gui>();
  if (!gui) return;
  ImDrawData* data = gui->drawData();
  if (!data || data->CmdListsCount == 0) return;
  // The backend was started for one ImGui context and holds its objects for that one, so a second
  // world's GUI is refused.
  if (guiContext_ && guiContext_ != gui->context()) {
    logWarning("the window's renderer draws one world's GUI; another's is not drawn");
    return;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(gui->context());
  if (!guiContext_) {
    ImGui_ImplOpenGL3_Init("#version 330 core");
    guiContext_ = gui->context();
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  // The backend does not report its draws, so each recorded command counts as one call.
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui::SetCurrentContext(previous);
}

// Attaches the backend to this GUI on first use and uploads changed pictures. The caller's ImGui
// context is restored afterwards.
void GlRenderer::prepareGui(Gui& gui) {
  if (guiContext_ && guiContext_ != gui.context()) return;  // finishFrame says why
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(gui.context());
  if (!guiContext_) {
    ImGui_ImplOpenGL3_Init("#version 330 core");
    guiContext_ = gui.context();
  }
  // Makes the font texture now, so that the first pass already records it rather than none.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::SetCurrentContext(previous);
  uploadImages(gui);
}

void GlRenderer::uploadImages(Gui& gui) {
  for (std::size_t i = 0; i < gui.imageCount(); ++i) {
    GuiImage& image = gui.imageAt(i);
    // Skips pictures that are empty or whose uploaded version is still the current one.
    if (image.empty() || (image.texture != 0 && image.textureVersion == image.version)) continue;
    // GL would read past the end of a buffer too short for its size: 64 by 64 needs 16384 bytes.
    // Such a picture is passed over and looked at again next frame.
    if (image.rgba.size() <
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4U)
      continue;
    // A changed picture keeps its texture name, so draw commands that already hold the name show
    // the new content.
    GLuint texture = static_cast<GLuint>(image.texture);
    if (texture == 0) {
      glGenTextures(1, &texture);
      textures_.push_back(texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    image.texture = texture;
    // Recorded after the upload, so a picture is sent again only when its version changes.
    image.textureVersion = image.version;
  }
}

// Copies the back buffer into an image with the top row first. It has to run before the buffers
// are swapped, as the back buffer's content is undefined afterwards.
bool GlRenderer::read(RgbImage& image, std::string& error) {
  if (!drewFrame_) {
    image.width = image.height = 0;
    image.pixels.clear();
    error = "nothing has been drawn yet";
    return false;
  }
  image.width = width_;
  image.height = height_;
  // byteCount() follows from the size, so the width and height are set first.
  image.pixels.resize(image.byteCount());
  // RGB rows are packed tight: 5 pixels take 15 bytes, which the default alignment would pad to 16
  // and so overrun the image.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL's rows run bottom up.
  const std::size_t row = static_cast<std::size_t>(width_) * 3U;
  // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, and
  // row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = image.pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = image.pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::swap_ranges(top, top + row, bottom);
  }
  return true;
}

}  // namespace engine
