#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"

namespace vm {

class ViewFrustum;
class WorldMesh;

/// The still car park kept in the GPU's memory: uploaded once, again only when it changes, each corner
/// stored once and shared by index, and its triangles sorted into square chunks of the ground plan, so
/// that a view draws only the chunks it can see.
class StillBatch {
 public:
  enum class Part { Solids, Ground, SeeThrough };

  /// Needs a current OpenGL 3.3 core (or ES 3.0) context.
  StillBatch();
  ~StillBatch();
  StillBatch(const StillBatch&) = delete;
  StillBatch& operator=(const StillBatch&) = delete;

  /// Uploads the mesh's still layer unless it is the one kept already (the same stamp). True when it uploaded.
  bool keep(const WorldMesh& mesh);
  /// Draws the part's chunks that `seen` sees, or all of them without one; with `from`, the nearest
  /// first, so that the depth test spares the pixels of what lies behind them. Leaves its vertex array bound.
  void draw(Part part, const ViewFrustum* seen, const Vec3* from = nullptr) const;

  /// The layout of a `WorldVertex` for the array buffer bound now, into the vertex array bound now.
  static void describeVertices();

 private:
  struct Chunk {
    Vec3 low;
    Vec3 high;
    /// The chunk's indices: where they start in the index buffer, and how many.
    int first = 0;
    int count = 0;
  };

  unsigned vao_ = 0;
  unsigned vertices_ = 0;
  unsigned indices_ = 0;
  std::vector<Chunk> chunks_[3];
  /// The chunks a draw shows, kept to spare an allocation a frame.
  mutable std::vector<const Chunk*> shown_;
  std::uint64_t stamp_ = 0;
  bool kept_ = false;
};

}  // namespace vm
