#pragma once

#include <memory>

#include "render/Mat4.h"

namespace vm {

class GlProgram;
class WorldMesh;

/// Where the world is seen from for one frame.
struct WorldView {
  Mat4 view;
  Mat4 projection;
  Vec3 eye;
  /// The middle of the area that gets sharp shadows (the car, or where the camera looks).
  Vec3 focus;
};

/// Draws a frame's WorldMesh with one directional light: a shadow-map pass
/// over the solid shapes, the lit pass with distance fog, then the see-through
/// triangles blended on top.
class WorldRenderer {
 public:
  /// Needs a current OpenGL 3.3 core context.
  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  void draw(const WorldMesh& mesh, const WorldView& view, int width, int height);

 private:
  void upload(const WorldMesh& mesh);
  Mat4 lightViewProjection(const WorldView& view) const;

  std::unique_ptr<GlProgram> lit_;
  std::unique_ptr<GlProgram> depth_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned shadowFbo_ = 0;
  unsigned shadowMap_ = 0;
  std::size_t capacity_ = 0;
  int groundCount_ = 0;
  int solidCount_ = 0;
  int seeThroughCount_ = 0;
};

}  // namespace vm
