/*
 * Fills a fixed-capacity list of instances and counts its changes in version_.
 */
#include "render/InstanceBatch.h"

#include <utility>

#include "core/Assert.h"

namespace engine {

InstanceBatch::InstanceBatch(MeshData mesh, std::size_t capacity)
    : mesh_(std::move(mesh)), capacity_(capacity) {
  ENGINE_ASSERT(capacity > 0, "an instance batch needs room for at least one instance");
  instances_.reserve(capacity);
}

bool InstanceBatch::add(const Mat4& model, Vec4 colour) {
  if (instances_.size() >= capacity_) return false;
  instances_.push_back({model, colour});
  ++version_;
  return true;
}

void InstanceBatch::clear() {
  // Clearing an empty batch changes nothing, so the version stays and no new upload is asked for.
  if (instances_.empty()) return;
  instances_.clear();
  ++version_;
}

}  // namespace engine
