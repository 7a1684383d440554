#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Component.h"
#include "render/MeshKit.h"
#include "render/SceneView.h"

namespace engine {

// One mesh drawn at many places in a single instanced draw: scenery a level scatters by the
// hundred. Each instance is a world placement and a colour that multiplies the mesh's vertex
// colours; the object's own transform does not move them. The capacity is fixed here, so filling
// the batch never allocates and the renderer sizes its buffer once. Drawn while its object is
// active and it is enabled; the shadow pass draws it too while it casts shadows.
class InstanceBatch : public Component {
 public:
  InstanceBatch(MeshData mesh, std::size_t capacity);

  // Adds an instance; false, adding nothing, when the batch is full.
  bool add(const Mat4& model, Vec4 colour);
  void clear();

  std::span<const DrawInstance> instances() const { return instances_; }
  std::size_t capacity() const { return capacity_; }
  const MeshData& mesh() const { return mesh_; }
  // Bumps whenever the instances change, so a renderer uploads them again only then.
  std::uint32_t version() const { return version_; }

  bool castsShadow = true;
  // Metres from the camera beyond which an instance is left out of the frame (0 or less: no limit). The
  // renderer also leaves out instances wholly outside the view, so a batch spread over a level
  // costs the vertices of what can be seen.
  float drawDistance = 0.0f;

 private:
  MeshData mesh_;
  std::vector<DrawInstance> instances_;
  std::size_t capacity_;
  std::uint32_t version_ = 0;
};

}  // namespace engine
