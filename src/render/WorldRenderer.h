#pragma once

#include <memory>

#include "render/Mat4.h"
#include "render/RenderQuality.h"
#include "render/ViewTarget.h"

namespace vm {

class GlProgram;
class StillBatch;
class ViewFrustum;
class WorldMesh;

/// Where the world is seen from for one frame.
struct WorldView {
  Mat4 view;
  Mat4 projection;
  Vec3 eye;
  /// The middle of the area that gets sharp shadows (the car, or where the camera looks).
  Vec3 focus;
};

/// Draws a frame's WorldMesh in sunlight. The still car park is kept in a `StillBatch` (uploaded again
/// only when its stamp changes) and drawn by the chunks the view sees; what moves is sent every frame. How depends on
/// the quality: at high a shadow map of everything around the focus is drawn every frame and read nine times a pixel;
/// at medium the still car park's shadow map is baked once (again only when the car park changes) and read once a
/// pixel, and cars lay a patch of shade instead; at low nothing casts a shadow but that patch. The view is drawn at
/// `RenderOptions::scale` of the window with the quality's samples, lit in linear light with the surfaces' grain
/// (mipmapped) and tone mapped; see-through triangles last.
class WorldRenderer {
 public:
  /// Needs a current OpenGL 3.3 core context.
  explicit WorldRenderer(RenderOptions options = {});
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  void draw(const WorldMesh& mesh, const WorldView& view, int width, int height);

  const RenderOptions& options() const { return options_; }
  const QualityPlan& plan() const { return plan_; }
  /// How many times the still car park's shadows were baked (once per car park, at medium).
  int bakes() const { return bakes_; }

  /// Towards the sun: high and from the front left, so cars' shadows fall beside them.
  static Vec3 toSun();
  /// The sky's colour at the horizon, which the fog fades to (display colours).
  static constexpr float kHorizon[3] = {0.78f, 0.84f, 0.9f};

 private:
  void uploadMoving(const WorldMesh& mesh);
  void drawMoving(int first, int count) const;
  void drawSolidsAndGround(const ViewFrustum& seen, Vec3 eye) const;
  void drawShadows(const WorldMesh& mesh, const WorldView& view, bool stillChanged, Mat4& light);
  Mat4 focusLight(const WorldView& view) const;
  Mat4 wholeLight(const WorldMesh& mesh) const;

  RenderOptions options_;
  QualityPlan plan_;
  std::unique_ptr<GlProgram> lit_;
  std::unique_ptr<GlProgram> sky_;
  std::unique_ptr<GlProgram> depth_;
  std::unique_ptr<StillBatch> still_;
  ViewTarget target_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned shadowFbo_ = 0;
  unsigned shadowMap_ = 0;
  unsigned surfaces_ = 0;
  std::size_t capacity_ = 0;
  /// The streamed buffer's parts, in their order: moving solids, moving ground, sky, moving see-through.
  int movingCount_ = 0;
  int movingGroundCount_ = 0;
  int skyCount_ = 0;
  int seeThroughCount_ = 0;
  /// Whether the baked shadow map holds the kept car park, and from where the sun saw it.
  bool baked_ = false;
  Mat4 bakedLight_;
  int bakes_ = 0;
};

}  // namespace vm
