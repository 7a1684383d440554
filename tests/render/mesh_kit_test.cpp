#include <gtest/gtest.h>

#include <cmath>

#include "render/MeshKit.h"

namespace engine {
namespace {

Vec3 centroid(const MeshData& mesh) {
  Vec3 sum{0.0f};
  for (const MeshVertex& v : mesh.vertices) sum += v.position;
  return sum / static_cast<float>(mesh.vertices.size());
}

// Every face of a closed convex shape must face away from its middle, or lighting and back-face
// culling turn it inside out.
TEST(MeshKit, ClosedShapesFaceOutwards) {
  struct Case {
    const char* name;
    MeshData mesh;
  };
  Case cases[] = {{"box", meshkit::box()},
                  {"sphere", meshkit::sphere(2)},
                  {"cylinder", meshkit::cylinder(8)},
                  {"cone", meshkit::cone(7)},
                  {"rock", meshkit::rock(3)},
                  {"ellipsoid", meshkit::ellipsoid(12, 8)},
                  {"taper", meshkit::taper(10, 0.2f)},
                  {"smooth cone", meshkit::taper(10, 0.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.mesh.indices.empty());
    ASSERT_EQ(c.mesh.indices.size() % 3, 0u);
    Vec3 middle = centroid(c.mesh);
    for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      const MeshVertex& a = c.mesh.vertices[c.mesh.indices[i]];
      const MeshVertex& b = c.mesh.vertices[c.mesh.indices[i + 1]];
      const MeshVertex& d = c.mesh.vertices[c.mesh.indices[i + 2]];
      Vec3 faceMiddle = (a.position + b.position + d.position) / 3.0f;
      EXPECT_GT(math::dot(a.normal, faceMiddle - middle), 0.0f) << "triangle " << i / 3;
      Vec3 wound = math::cross(b.position - a.position, d.position - a.position);
      EXPECT_GT(math::dot(wound, a.normal), 0.0f) << "winding disagrees with the normal, triangle " << i / 3;
    }
  }
}

// The smooth shapes share their vertices between faces (no facets in the light), with normals
// across the surface: radial on the ellipsoid, leaning up by the narrowing on the taper's side.
TEST(MeshKit, SmoothShapesShareVerticesWithTheSurfacesNormals) {
  MeshData ball = meshkit::ellipsoid(12, 8);
  EXPECT_LT(ball.vertices.size(), ball.indices.size() / 2);
  for (const MeshVertex& v : ball.vertices) {
    EXPECT_NEAR(math::magnitude(v.position), 0.5f, 1e-5f);
    EXPECT_TRUE(math::approximately(v.normal, v.position * 2.0f));
  }
  MeshData rod = meshkit::taper(10, 0.25f);
  for (const MeshVertex& v : rod.vertices) {
    if (std::fabs(v.normal.y) > 0.99f) continue;  // the caps
    // Perpendicular to the side line from the foot's rim to the top's rim at this angle.
    Vec3 rim{v.normal.x, 0.0f, v.normal.z};
    Vec3 side = rim / math::magnitude(rim) * -0.25f + Vec3{0.0f, 1.0f, 0.0f};
    EXPECT_NEAR(math::dot(v.normal, side), 0.0f, 1e-4f);
  }
}

TEST(MeshKit, UnitShapesFillTheirDocumentedBounds) {
  auto bounds = [](const MeshData& mesh, Vec3& lo, Vec3& hi) {
    lo = Vec3{1e9f};
    hi = Vec3{-1e9f};
    for (const MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  };
  Vec3 lo, hi;
  bounds(meshkit::box(), lo, hi);
  EXPECT_TRUE(math::approximately(lo, Vec3{-0.5f}) && math::approximately(hi, Vec3{0.5f}));
  bounds(meshkit::cylinder(8), lo, hi);
  EXPECT_FLOAT_EQ(lo.y, 0.0f);
  EXPECT_FLOAT_EQ(hi.y, 1.0f);
  bounds(meshkit::house(), lo, hi);
  EXPECT_FLOAT_EQ(lo.y, 0.0f);
  EXPECT_FLOAT_EQ(hi.y, 1.0f);
}

TEST(MeshKit, HeightfieldFollowsItsHeightsAndShadesSlopesAsEarth) {
  MeshData flat = meshkit::heightfield(4, 10.0f, [](float, float) { return 2.0f; });
  EXPECT_EQ(flat.indices.size(), 4u * 4u * 2u * 3u);
  for (const MeshVertex& v : flat.vertices) {
    EXPECT_FLOAT_EQ(v.position.y, 2.0f);
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);  // up: ground is seen from above
  }
  MeshData steep = meshkit::heightfield(1, 1.0f, [](float x, float) { return 3.0f * x; });
  // Grass is greener than it is red; a cliff is earth, redder than green.
  EXPECT_GT(flat.vertices[0].colour.g, flat.vertices[0].colour.r);
  EXPECT_LT(steep.vertices[0].colour.g - steep.vertices[0].colour.r, 0.0f);
}

TEST(MeshKit, TerrainFromTrianglesSkipsIndicesThatNameNoVertex) {
  std::vector<Vec3> vertices{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  std::vector<int> indices{0, 1, 2, 0, 1, 7, -1, 1, 2};
  MeshData mesh = meshkit::terrain(vertices, indices, glm::translate(Mat4(1.0f), Vec3{0, 5, 0}));
  ASSERT_EQ(mesh.indices.size(), 3u);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, 5.0f);
  EXPECT_NEAR(mesh.vertices[0].normal.y, 1.0f, 1e-5f);
}

// Two slopes meeting at a ridge along z: the ridge's corners are shared, and their normal leans
// neither way, so the light runs over the crest instead of breaking there.
TEST(MeshKit, TerrainSharesCornersAndSmoothsTheirNormals) {
  std::vector<Vec3> vertices{{-1, 0, 0}, {-1, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}};
  std::vector<int> indices{0, 1, 3, 0, 3, 2, 4, 3, 5, 4, 2, 3};
  MeshData mesh = meshkit::terrain(vertices, indices, Mat4(1.0f));
  ASSERT_EQ(mesh.vertices.size(), 6u);
  ASSERT_EQ(mesh.indices.size(), 12u);
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(math::magnitude(v.normal), 1.0f, 1e-5f);
    if (v.position.x == 0.0f) {
      EXPECT_NEAR(v.normal.x, 0.0f, 1e-5f);
      EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    } else {
      // The flanks keep their own slope's lean, down and away from the crest.
      EXPECT_NEAR(v.normal.x, v.position.x * std::sqrt(0.5f), 1e-5f);
    }
  }
}

}  // namespace
}  // namespace engine
