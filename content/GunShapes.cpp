#include "content/GunShapes.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace content {

using engine::Mat4;
using engine::MeshKind;
using engine::Vec3;
using engine::Vec4;

namespace {
// Gun finishes, a little lighter than life: the view's light takes a good share off dark colours.
constexpr Vec4 kBlued{0.24f, 0.25f, 0.28f, 1.0f};
constexpr Vec4 kSteel{0.48f, 0.49f, 0.52f, 1.0f};
constexpr Vec4 kBlack{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Vec4 kWood{0.55f, 0.33f, 0.16f, 1.0f};
constexpr Vec4 kDarkWood{0.38f, 0.22f, 0.11f, 1.0f};
constexpr Vec4 kOlive{0.33f, 0.36f, 0.24f, 1.0f};
constexpr Vec4 kLens{0.3f, 0.5f, 0.7f, 1.0f};
constexpr Vec4 kDot{0.92f, 0.92f, 0.88f, 1.0f};

class Builder {
 public:
  explicit Builder(GunShape& shape) : shape_(shape) {}

  // A box about its centre, its long axis pitched by `pitch` degrees (positive leans its top
  // towards the muzzle, as a grip rakes back).
  void box(Vec3 centre, Vec3 size, Vec4 colour, float pitch = 0.0f) {
    Mat4 m = glm::translate(Mat4(1.0f), centre);
    if (pitch != 0.0f) m = m * glm::mat4_cast(glm::angleAxis(glm::radians(pitch), Vec3{1, 0, 0}));
    add(MeshKind::Box, glm::scale(m, size), colour);
  }
  // A rear sight: a base with two ears, the gap between them open to the front sight.
  void notch(Vec3 centre, float width, float height, Vec4 colour) {
    box(centre - Vec3{0.0f, height * 0.25f, 0.0f}, {width, height * 0.5f, 0.012f}, colour);
    for (float side : {-1.0f, 1.0f})
      box(centre + Vec3{side * width * 0.33f, height * 0.25f, 0.0f}, {width * 0.34f, height * 0.5f, 0.012f},
          colour);
  }
  // A round tube from `start` along +Z.
  void tube(Vec3 start, float length, float diameter, Vec4 colour) {
    Mat4 m = glm::translate(Mat4(1.0f), start) *
             glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1, 0, 0}));
    add(MeshKind::Cylinder, glm::scale(m, Vec3{diameter, length, diameter}), colour);
  }

 private:
  void add(MeshKind kind, const Mat4& placement, Vec4 colour) {
    if (shape_.count == GunShape::kMaxParts) return;
    shape_.parts[shape_.count++] = GunPart{kind, placement, colour};
  }
  GunShape& shape_;
};

// A semi-automatic pistol: a light slide over a dark frame, a raked wooden grip, three-dot sights.
GunShape pistol() {
  GunShape s;
  Builder b(s);
  b.box({0.0f, 0.014f, 0.005f}, {0.03f, 0.03f, 0.19f}, kSteel);                // slide
  b.box({0.0f, -0.009f, 0.02f}, {0.028f, 0.018f, 0.15f}, kBlack);              // frame
  b.tube({0.0f, 0.012f, 0.1f}, 0.006f, 0.012f, kBlack);                        // muzzle
  b.box({0.0f, -0.058f, -0.058f}, {0.03f, 0.095f, 0.045f}, kDarkWood, 14.0f);  // grip
  b.box({0.0f, -0.036f, 0.012f}, {0.008f, 0.006f, 0.05f}, kBlack);             // trigger guard
  b.box({0.0f, -0.027f, 0.037f}, {0.008f, 0.02f, 0.006f}, kBlack);
  b.box({0.0f, -0.024f, 0.008f}, {0.005f, 0.014f, 0.005f}, kBlack);  // trigger
  b.box({0.0f, 0.021f, -0.095f}, {0.01f, 0.014f, 0.008f}, kBlack);   // hammer
  b.box({0.0f, 0.032f, -0.075f}, {0.028f, 0.006f, 0.012f}, kBlack);  // rear sight and its notch
  for (float side : {-0.009f, 0.009f}) {
    b.box({side, 0.038f, -0.075f}, {0.008f, 0.009f, 0.012f}, kBlack);
    b.box({side, 0.039f, -0.0815f}, {0.003f, 0.003f, 0.001f}, kDot);
  }
  b.box({0.0f, 0.035f, 0.09f}, {0.005f, 0.011f, 0.009f}, kBlack);  // front sight
  b.box({0.0f, 0.037f, 0.0848f}, {0.003f, 0.003f, 0.001f}, kDot);
  s.sightHeight = 0.038f;
  s.muzzle = 0.106f;
  s.grip = {0.0f, -0.055f, -0.055f};
  s.foreEnd = {0.0f, -0.06f, -0.03f};  // the other hand cups the first
  return s;
}

// A compact rifle: black receiver and handguard, curved magazine, pistol grip, a slim stock.
GunShape carbine() {
  GunShape s;
  Builder b(s);
  b.box({0.0f, 0.0f, 0.0f}, {0.045f, 0.06f, 0.3f}, kBlued);               // receiver
  b.box({0.0f, 0.034f, 0.0f}, {0.02f, 0.008f, 0.26f}, kBlack);            // rail
  b.box({0.0f, 0.0f, 0.26f}, {0.05f, 0.052f, 0.22f}, kBlack);             // handguard
  b.tube({0.0f, 0.005f, 0.37f}, 0.16f, 0.018f, kBlued);                   // barrel
  b.tube({0.0f, 0.005f, 0.53f}, 0.04f, 0.026f, kBlack);                   // flash hider
  b.box({0.0f, 0.048f, 0.34f}, {0.006f, 0.03f, 0.01f}, kBlack);           // front sight
  b.notch({0.0f, 0.045f, -0.11f}, 0.026f, 0.016f, kBlack);                // rear sight
  b.box({0.0f, -0.1f, 0.075f}, {0.028f, 0.13f, 0.055f}, kBlack, -14.0f);  // magazine
  b.box({0.0f, -0.07f, -0.09f}, {0.03f, 0.09f, 0.04f}, kBlack, 18.0f);    // grip
  b.box({0.0f, -0.036f, -0.04f}, {0.008f, 0.006f, 0.06f}, kBlack);        // trigger guard
  b.box({0.0f, -0.005f, -0.24f}, {0.03f, 0.03f, 0.18f}, kBlack);          // stock
  b.box({0.0f, -0.03f, -0.345f}, {0.038f, 0.11f, 0.03f}, kBlack);         // butt
  s.sightHeight = 0.052f;
  s.muzzle = 0.57f;
  s.grip = {0.0f, -0.06f, -0.085f};
  s.foreEnd = {0.0f, -0.03f, 0.26f};
  return s;
}

// A bolt rifle on a long wooden stock, with iron sights.
GunShape huntingRifle() {
  GunShape s;
  Builder b(s);
  b.box({0.0f, -0.02f, 0.08f}, {0.05f, 0.05f, 0.5f}, kWood);             // fore-end
  b.box({0.0f, -0.035f, -0.19f}, {0.04f, 0.06f, 0.1f}, kWood);           // wrist
  b.box({0.0f, -0.05f, -0.37f}, {0.045f, 0.11f, 0.26f}, kWood, 6.0f);    // butt
  b.box({0.0f, -0.06f, -0.505f}, {0.047f, 0.12f, 0.02f}, kBlack, 6.0f);  // butt plate
  b.box({0.0f, 0.018f, -0.03f}, {0.036f, 0.034f, 0.2f}, kBlued);         // receiver
  b.box({0.035f, 0.02f, -0.09f}, {0.04f, 0.01f, 0.01f}, kSteel);         // bolt handle
  b.box({0.058f, 0.014f, -0.09f}, {0.018f, 0.018f, 0.018f}, kSteel);
  b.tube({0.0f, 0.02f, 0.07f}, 0.55f, 0.022f, kBlued);              // barrel
  b.box({0.0f, 0.043f, 0.6f}, {0.006f, 0.024f, 0.01f}, kBlued);     // front sight
  b.notch({0.0f, 0.044f, 0.12f}, 0.026f, 0.016f, kBlued);           // rear sight
  b.box({0.0f, -0.05f, -0.08f}, {0.008f, 0.006f, 0.06f}, kBlued);   // trigger guard
  b.box({0.0f, -0.048f, -0.005f}, {0.03f, 0.008f, 0.07f}, kBlued);  // magazine floor
  s.sightHeight = 0.05f;
  s.muzzle = 0.62f;
  s.grip = {0.0f, -0.04f, -0.17f};
  s.foreEnd = {0.0f, -0.04f, 0.2f};
  return s;
}

// A pump gun: a fat barrel over its magazine tube, a wooden slide and stock, a bead at the muzzle.
GunShape pumpGun() {
  GunShape s;
  Builder b(s);
  b.box({0.0f, 0.0f, 0.0f}, {0.05f, 0.065f, 0.2f}, kBlued);              // receiver
  b.tube({0.0f, 0.012f, 0.1f}, 0.5f, 0.03f, kBlued);                     // barrel
  b.tube({0.0f, -0.022f, 0.1f}, 0.4f, 0.026f, kBlack);                   // magazine tube
  b.box({0.0f, -0.02f, 0.3f}, {0.056f, 0.05f, 0.18f}, kWood);            // pump
  b.box({0.0f, 0.033f, 0.59f}, {0.01f, 0.01f, 0.01f}, kSteel);           // bead
  b.box({0.0f, -0.022f, -0.13f}, {0.04f, 0.055f, 0.1f}, kWood);          // wrist
  b.box({0.0f, -0.04f, -0.29f}, {0.045f, 0.1f, 0.3f}, kWood, 8.0f);      // stock
  b.box({0.0f, -0.06f, -0.445f}, {0.048f, 0.12f, 0.02f}, kBlack, 8.0f);  // butt pad
  b.box({0.0f, -0.042f, -0.02f}, {0.008f, 0.006f, 0.06f}, kBlack);       // trigger guard
  s.sightHeight = 0.042f;  // over the receiver, so the bead shows
  s.muzzle = 0.6f;
  s.grip = {0.0f, -0.04f, -0.11f};
  s.foreEnd = {0.0f, -0.04f, 0.3f};
  return s;
}

// A full-size rifle: steel receiver, wooden furniture, straight box magazine, muzzle brake.
GunShape battleRifle() {
  GunShape s;
  Builder b(s);
  b.box({0.0f, 0.0f, 0.0f}, {0.048f, 0.065f, 0.32f}, kBlued);             // receiver
  b.box({0.0f, 0.0f, 0.3f}, {0.055f, 0.055f, 0.26f}, kWood);              // handguard
  b.tube({0.0f, 0.01f, 0.43f}, 0.18f, 0.02f, kBlued);                     // barrel
  b.tube({0.0f, 0.01f, 0.61f}, 0.05f, 0.03f, kBlack);                     // muzzle brake
  b.box({0.0f, 0.048f, 0.56f}, {0.006f, 0.03f, 0.01f}, kBlued);           // front sight
  b.notch({0.0f, 0.046f, -0.12f}, 0.026f, 0.022f, kBlued);                // rear sight
  b.box({0.0f, -0.095f, 0.06f}, {0.03f, 0.12f, 0.07f}, kBlued);           // magazine
  b.box({0.0f, -0.07f, -0.1f}, {0.032f, 0.09f, 0.04f}, kWood, 18.0f);     // grip
  b.box({0.0f, -0.04f, -0.05f}, {0.008f, 0.006f, 0.06f}, kBlued);         // trigger guard
  b.box({0.0f, -0.03f, -0.32f}, {0.045f, 0.09f, 0.3f}, kWood, 5.0f);      // stock
  b.box({0.0f, -0.045f, -0.475f}, {0.047f, 0.11f, 0.02f}, kBlack, 5.0f);  // butt plate
  s.sightHeight = 0.055f;
  s.muzzle = 0.66f;
  s.grip = {0.0f, -0.06f, -0.095f};
  s.foreEnd = {0.0f, -0.03f, 0.3f};
  return s;
}

// The scoped rifles share a bolt action and a scope; they differ in stock, barrel and extras.
enum class Sniper { Wooden, Heavy, Silenced };

GunShape sniperRifle(Sniper kind) {
  GunShape s;
  Builder b(s);
  const Vec4 stock = kind == Sniper::Wooden ? kWood : kind == Sniper::Heavy ? kOlive : kBlack;
  const float barrel = kind == Sniper::Heavy ? 0.68f : 0.58f;
  const float bore = kind == Sniper::Heavy ? 0.028f : 0.022f;
  b.box({0.0f, -0.025f, 0.12f}, {0.052f, 0.05f, 0.42f}, stock);           // fore-end
  b.box({0.0f, -0.035f, -0.19f}, {0.04f, 0.065f, 0.12f}, stock);          // wrist
  b.box({0.0f, -0.05f, -0.37f}, {0.045f, 0.11f, 0.26f}, stock, 4.0f);     // butt
  b.box({0.0f, 0.005f, -0.33f}, {0.04f, 0.03f, 0.16f}, stock);            // cheek rest
  b.box({0.0f, -0.057f, -0.505f}, {0.047f, 0.12f, 0.02f}, kBlack, 4.0f);  // butt pad
  b.box({0.0f, 0.015f, -0.04f}, {0.038f, 0.036f, 0.22f}, kBlued);         // receiver
  b.box({0.036f, 0.018f, -0.11f}, {0.04f, 0.01f, 0.01f}, kSteel);         // bolt handle
  b.box({0.06f, 0.012f, -0.11f}, {0.02f, 0.02f, 0.02f}, kBlack);
  b.tube({0.0f, 0.015f, 0.07f}, barrel, bore, kBlued);             // barrel
  b.box({0.0f, -0.05f, -0.08f}, {0.008f, 0.006f, 0.06f}, kBlued);  // trigger guard
  b.box({0.0f, -0.06f, -0.01f}, {0.028f, 0.04f, 0.06f}, kBlack);   // magazine
  // The scope: tube, objective bell, eyepiece, turrets, two rings and the lens.
  b.tube({0.0f, 0.075f, -0.16f}, 0.27f, 0.03f, kBlack);
  b.tube({0.0f, 0.075f, 0.1f}, 0.08f, 0.048f, kBlack);
  b.tube({0.0f, 0.075f, -0.22f}, 0.065f, 0.04f, kBlack);
  b.box({0.0f, 0.097f, -0.03f}, {0.02f, 0.018f, 0.02f}, kBlack);
  b.box({0.022f, 0.075f, -0.03f}, {0.018f, 0.02f, 0.02f}, kBlack);
  for (float z : {-0.1f, 0.04f}) b.box({0.0f, 0.047f, z}, {0.024f, 0.03f, 0.014f}, kBlued);
  b.box({0.0f, 0.075f, 0.181f}, {0.036f, 0.036f, 0.002f}, kLens);
  if (kind == Sniper::Heavy) {
    // A folded bipod under the fore-end and a muzzle brake.
    for (float side : {-0.018f, 0.018f}) b.box({side, -0.06f, 0.26f}, {0.008f, 0.008f, 0.2f}, kBlack, 0.0f);
    b.tube({0.0f, 0.015f, 0.07f + barrel}, 0.05f, 0.036f, kBlack);
  } else if (kind == Sniper::Silenced) {
    b.tube({0.0f, 0.015f, 0.07f + barrel}, 0.2f, 0.042f, kBlack);  // the silencer
  }
  s.sightHeight = 0.075f;
  s.muzzle = 0.07f + barrel + (kind == Sniper::Silenced ? 0.2f : kind == Sniper::Heavy ? 0.05f : 0.0f);
  s.hasScope = true;
  s.grip = {0.0f, -0.045f, -0.17f};
  s.foreEnd = {0.0f, -0.04f, 0.22f};
  return s;
}

const std::array<GunShape, 8>& allShapes() {
  static const std::array<GunShape, 8> kShapes = {pistol(),
                                                  carbine(),
                                                  huntingRifle(),
                                                  pumpGun(),
                                                  battleRifle(),
                                                  sniperRifle(Sniper::Wooden),
                                                  sniperRifle(Sniper::Heavy),
                                                  sniperRifle(Sniper::Silenced)};
  return kShapes;
}

// The unit meshes' corners: the box is centred, the cylinder stands on its base.
void corners(MeshKind kind, std::array<Vec3, 8>& out) {
  const float y0 = kind == MeshKind::Cylinder ? 0.0f : -0.5f, y1 = y0 + 1.0f;
  std::size_t i = 0;
  for (float x : {-0.5f, 0.5f}) {
    for (float y : {y0, y1}) {
      for (float z : {-0.5f, 0.5f}) out[i++] = {x, y, z};
    }
  }
}

Vec3 extreme(const GunShape& shape, bool highest) {
  Vec3 result(0.0f);
  bool first = true;
  std::array<Vec3, 8> unit{};
  for (std::size_t p = 0; p < shape.count; ++p) {
    corners(shape.parts[p].kind, unit);
    for (const Vec3& c : unit) {
      Vec3 at(shape.parts[p].placement * Vec4(c, 1.0f));
      result = first ? at : highest ? glm::max(result, at) : glm::min(result, at);
      first = false;
    }
  }
  return result;
}
}  // namespace

Vec3 GunShape::lowest() const { return extreme(*this, false); }
Vec3 GunShape::highest() const { return extreme(*this, true); }

const GunShape& gunShape(int slot) {
  const auto& shapes = allShapes();
  return slot >= 1 && slot <= static_cast<int>(shapes.size()) ? shapes[static_cast<std::size_t>(slot - 1)]
                                                              : shapes[0];
}

engine::MeshData gunMesh(int slot) {
  const GunShape& shape = gunShape(slot);
  const engine::MeshData box = engine::meshkit::box(), tube = engine::meshkit::cylinder(8);
  engine::MeshData mesh;
  for (std::size_t p = 0; p < shape.count; ++p) {
    const GunPart& part = shape.parts[p];
    const std::size_t from = mesh.vertices.size();
    engine::meshkit::append(mesh, part.kind == MeshKind::Cylinder ? tube : box, part.placement);
    for (std::size_t v = from; v < mesh.vertices.size(); ++v) mesh.vertices[v].colour *= Vec3(part.colour);
  }
  return mesh;
}

}  // namespace content
