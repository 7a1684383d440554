#include "window/GlRenderer.h"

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
#include "ui/Gui.h"

namespace engine {

namespace {
// Sky and fog share the horizon colour, so distant ground melts into the sky.
constexpr Vec3 kHorizon{0.78f, 0.85f, 0.9f};
constexpr Vec3 kZenith{0.28f, 0.5f, 0.85f};
constexpr Vec3 kSunDirection{-0.35f, -0.8f, 0.45f};  // the way the light travels
constexpr float kFogDensity = 0.0045f;               // per metre, squared exponential
constexpr float kFarGroundDrop = 0.05f;              // metres below 0, under any real ground
constexpr Vec3 kFarGround{0.4f, 0.53f, 0.25f};

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vColour = vec4(aColour, 1.0) * aTint;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uCamera;
uniform vec3 uSun;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uSun), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = vColour.rgb * (0.38 + 0.12 * sky + 0.72 * diffuse);
  float d = length(vWorld - uCamera) * uFogDensity;
  float fog = clamp(exp(-d * d), 0.0, 1.0);
  fragColour = vec4(mix(uFog, lit, fog), vColour.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform int uFlat;
out vec4 fragColour;
void main() {
  float up;
  if (uFlat == 1) {
    up = vNdc.y * 0.5 + 0.5;
  } else {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    up = dir.y;
  }
  float u = clamp(up, 0.0, 1.0);
  float t = u * (2.0 - u);  // eases away from the horizon; cheaper than pow on a software renderer
  fragColour = vec4(mix(uHorizon, uZenith, t), 1.0);
}
)";

const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec4 aColour;
uniform vec2 uScreen;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = vec4(aPixel.x / uScreen.x * 2.0 - 1.0, 1.0 - aPixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

unsigned compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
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

unsigned link(const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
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

GLint uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

MeshData meshOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return meshkit::box();
    case MeshKind::Sphere: return meshkit::sphere(1);
    case MeshKind::Cylinder: return meshkit::cylinder(8);
    case MeshKind::Cone: return meshkit::cone(8);
    case MeshKind::House: return meshkit::house();
    case MeshKind::Rock: return meshkit::rock(7);
    case MeshKind::Count: break;
  }
  return {};
}

void quad(std::vector<float>& out, float x0, float y0, float x1, float y1, Vec4 c) {
  const float v[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
  for (const auto& p : v) out.insert(out.end(), {p[0], p[1], c.r, c.g, c.b, c.a});
}

// A line of the given thickness from (x0, y0) to (x1, y1), as two triangles.
void stroke(std::vector<float>& out, float x0, float y0, float x1, float y1, float thickness, Vec4 c) {
  float dx = x1 - x0, dy = y1 - y0;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return;
  float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
  const float v[6][2] = {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny},
                         {x0 + nx, y0 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
  for (const auto& p : v) out.insert(out.end(), {p[0], p[1], c.r, c.g, c.b, c.a});
}
}  // namespace

GlRenderer::GlRenderer() {
  meshProgram_ = link(kMeshVertex, kMeshFragment);
  skyProgram_ = link(kSkyVertex, kSkyFragment);
  overlayProgram_ = link(kOverlayVertex, kOverlayFragment);
  glGenVertexArrays(1, &skyVao_);
  for (std::size_t k = 0; k < kMeshKindCount; ++k) upload(meshes_[k], meshOf(static_cast<MeshKind>(k)), true);
  upload(decalMesh_, meshkit::disc(12), true);
  MeshData far = meshkit::heightfield(1, 3000.0f, [](float, float) { return -kFarGroundDrop; });
  for (MeshVertex& v : far.vertices) v.colour = kFarGround;
  upload(farGround_, far, false);
  terrain_.reserve(16);
  batches_.reserve(64);
  overlay_.reserve(6 * 6 * 160);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  if (guiContext_) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(guiContext_));
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::SetCurrentContext(previous);
  }
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  for (GpuMesh& m : meshes_) release(m);
  release(farGround_);
  release(decalMesh_);
  for (TerrainEntry& t : terrain_) release(t.mesh);
  for (BatchEntry& b : batches_) release(b.mesh);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(overlayProgram_);
}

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
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(a * sizeof(Vec3)));
  }
  mesh.indexCount = static_cast<int>(data.indices.size());
  if (instanced) {
    glGenBuffers(1, &mesh.instances);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    for (GLuint a = 0; a < 5; ++a) {
      glEnableVertexAttribArray(3 + a);
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                            reinterpret_cast<void*>(a * sizeof(Vec4)));
      glVertexAttribDivisor(3 + a, 1);
    }
  }
  glBindVertexArray(0);
}

void GlRenderer::release(GpuMesh& mesh) {
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ebo);
  if (mesh.instances) glDeleteBuffers(1, &mesh.instances);
  glDeleteVertexArrays(1, &mesh.vao);
  mesh = GpuMesh{};
}

void GlRenderer::setViewport(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

void GlRenderer::render(World& world) {
  drawCalls_ = 0;
  // Before the GUI pass, so that a picture made since the last frame is drawn in this one.
  if (Gui* gui = world.findService<Gui>()) prepareGui(*gui);
  view_.gather(world, static_cast<float>(width_) / static_cast<float>(height_));
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  if (view_.camera().present) {
    const ViewCamera& cam = view_.camera();
    Mat4 viewProjection = cam.projection * cam.view;
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uniform(meshProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uniform(meshProgram_, "uCamera"), 1, glm::value_ptr(cam.position));
    Vec3 sun = math::normalized(kSunDirection);
    glUniform3fv(uniform(meshProgram_, "uSun"), 1, glm::value_ptr(sun));
    glUniform3fv(uniform(meshProgram_, "uFog"), 1, glm::value_ptr(kHorizon));
    glUniform1f(uniform(meshProgram_, "uFogDensity"), kFogDensity);
    cullBatches();
    // Props and creatures first: the ground they stand in front of then fails the depth test
    // instead of being shaded and painted over.
    drawInstances();
    drawTerrain();
    drawDecals();
  }
  // Last of the scene, behind everything at the far plane: only the pixels that show sky pay
  // for its shading.
  drawSky();
  drawOverlay();
  drewFrame_ = true;
}

void GlRenderer::drawSky() {
  glUseProgram(skyProgram_);
  const ViewCamera& cam = view_.camera();
  Mat4 inverse = glm::inverse(cam.projection * cam.view);
  glUniformMatrix4fv(uniform(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(uniform(skyProgram_, "uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform3fv(uniform(skyProgram_, "uZenith"), 1, glm::value_ptr(kZenith));
  glUniform1i(uniform(skyProgram_, "uFlat"), cam.present ? 0 : 1);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

namespace {
float lowestPoint(const MeshData& data) {
  float lowest = 0.0f;
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    lowest = i == 0 ? data.vertices[i].position.y : std::min(lowest, data.vertices[i].position.y);
  }
  return lowest;
}
}  // namespace

GlRenderer::TerrainEntry& GlRenderer::terrainFor(const MeshCollider& collider) {
  // Forget meshes whose collider is gone, then reuse or build this one's.
  for (std::size_t i = 0; i < terrain_.size();) {
    if (!terrain_[i].owner) {
      release(terrain_[i].mesh);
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
    MeshData data =
        meshkit::terrain(collider.vertices(), collider.indices(), collider.transform().localToWorldMatrix());
    upload(t.mesh, data, false);
    t.lowest = lowestPoint(data);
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
  entry.lowest = lowestPoint(data);
  terrain_.push_back(entry);
  return terrain_.back();
}

void GlRenderer::drawTerrain() {
  // Terrain is not instanced: its instance attributes are constants (white, and the identity but
  // for the far ground's drop).
  glDisable(GL_CULL_FACE);
  float lowest = 0.0f;
  for (const MeshCollider* collider : view_.terrain())
    lowest = std::min(lowest, terrainFor(*collider).lowest);
  // The far ground lies under the lowest terrain, or it would show through every hollow.
  for (GLuint a = 0; a < 4; ++a) {
    Vec4 column(0.0f);
    column[static_cast<int>(a)] = 1.0f;
    if (a == 3) column.y = lowest;
    glVertexAttrib4fv(3 + a, glm::value_ptr(column));
  }
  glVertexAttrib4f(7, 1.0f, 1.0f, 1.0f, 1.0f);
  glBindVertexArray(farGround_.vao);
  glDrawElements(GL_TRIANGLES, farGround_.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  glVertexAttrib4f(6, 0.0f, 0.0f, 0.0f, 1.0f);
  for (const MeshCollider* collider : view_.terrain()) {
    GpuMesh& mesh = terrainFor(*collider).mesh;
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

void GlRenderer::drawInstances() {
  // Generated shapes face outwards; in this left-handed view their fronts wind clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  for (std::size_t k = 0; k < kMeshKindCount; ++k) {
    const std::vector<DrawInstance>& list = view_.instances(static_cast<MeshKind>(k));
    if (list.empty()) continue;
    drawInstanced(meshes_[k], list);
  }
  drawBatches(false);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::drawInstanced(GpuMesh& mesh, const std::vector<DrawInstance>& list) {
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(list.size() * sizeof(DrawInstance));
  if (list.size() > mesh.instanceCapacity) {
    mesh.instanceCapacity = list.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.instanceCapacity * sizeof(DrawInstance)),
                 nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.data());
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

GlRenderer::BatchEntry& GlRenderer::batchFor(const InstanceBatch& batch) {
  for (BatchEntry& b : batches_) {
    if (b.batch == &batch) return b;
  }
  // First seen: the mesh, its bounds, and an instance buffer of the batch's whole capacity.
  BatchEntry entry;
  entry.owner = const_cast<InstanceBatch*>(&batch);
  entry.batch = &batch;
  upload(entry.mesh, batch.mesh(), true);
  entry.mesh.instanceCapacity = batch.capacity();
  glBindBuffer(GL_ARRAY_BUFFER, entry.mesh.instances);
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
    entry.boundRadius = math::magnitude(hi - lo) * 0.5f;
  }
  if (visible_.capacity() < batch.capacity()) visible_.reserve(batch.capacity());
  batches_.push_back(entry);
  return batches_.back();
}

void GlRenderer::cullBatches() {
  forgetGoneBatches();
  constexpr float kShadowMargin = 12.0f;  // metres outside the view whose casters still count
  const ViewCamera& cam = view_.camera();
  // The view's side planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside), from the rows of the
  // combined matrix, normalised so that their distances are in metres.
  const Mat4 m = glm::transpose(cam.projection * cam.view);
  Vec4 planes[5] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2]};
  for (Vec4& p : planes) p /= math::magnitude(Vec3(p));
  for (const InstanceBatch* batch : view_.batches()) {
    BatchEntry& entry = batchFor(*batch);
    visible_.clear();
    const float reach = batch->drawDistance;
    for (const DrawInstance& instance : batch->instances()) {
      const Mat4& model = instance.model;
      const Vec3 centre = Vec3(model * Vec4(entry.boundCentre, 1.0f));
      const float scale = std::max({math::magnitude(Vec3(model[0])), math::magnitude(Vec3(model[1])),
                                    math::magnitude(Vec3(model[2]))});
      const float radius = entry.boundRadius * scale;
      if (reach > 0.0f && math::magnitude(centre - cam.position) > reach + radius) continue;
      bool inside = true;
      for (const Vec4& p : planes) {
        if (math::dot(Vec3(p), centre) + p.w < -(radius + kShadowMargin)) {
          inside = false;
          break;
        }
      }
      if (inside) visible_.push_back(instance);
    }
    entry.drawn = static_cast<int>(visible_.size());
    if (visible_.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, entry.mesh.instances);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(visible_.size() * sizeof(DrawInstance)),
                    visible_.data());
  }
}

void GlRenderer::drawBatches(bool shadowCasters) {
  for (const InstanceBatch* batch : view_.batches()) {
    if (shadowCasters && !batch->castsShadow) continue;
    const BatchEntry& entry = batchFor(*batch);
    if (entry.drawn == 0) continue;
    glBindVertexArray(entry.mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, entry.mesh.indexCount, GL_UNSIGNED_INT, nullptr, entry.drawn);
    ++drawCalls_;
  }
}

void GlRenderer::drawOverlay() {
  overlay_.clear();
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float cx = w * 0.5f, cy = h * 0.5f;
  if (view_.showScope()) {
    // A black mask with a round window, and thin cross hairs across it.
    const float r = std::min(w, h) * 0.42f, far = std::max(w, h) * 2.0f;
    constexpr int kSegments = 48;
    const Vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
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
  if (overlay_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glUniform2f(uniform(overlayProgram_, "uScreen"), w, h);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  if (overlay_.size() > overlayCapacity_) {
    overlayCapacity_ = overlay_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayCapacity_ * sizeof(float)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(overlay_.size() * sizeof(float)),
                  overlay_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay_.size() / 6));
  ++drawCalls_;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::finishFrame(World& world) {
  Gui* gui = world.findService<Gui>();
  if (!gui) return;
  ImDrawData* data = gui->drawData();
  if (!data || data->CmdListsCount == 0) return;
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
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui::SetCurrentContext(previous);
}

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
    if (image.empty() || (image.texture != 0 && image.textureVersion == image.version)) continue;
    if (image.rgba.size() <
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4U)
      continue;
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
    image.textureVersion = image.version;
  }
}

bool GlRenderer::read(RgbImage& image, std::string& error) {
  if (!drewFrame_) {
    image.width = image.height = 0;
    image.pixels.clear();
    error = "nothing has been drawn yet";
    return false;
  }
  image.width = width_;
  image.height = height_;
  image.pixels.resize(image.byteCount());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL's rows run bottom up.
  const std::size_t row = static_cast<std::size_t>(width_) * 3U;
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = image.pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = image.pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::swap_ranges(top, top + row, bottom);
  }
  return true;
}

}  // namespace engine
