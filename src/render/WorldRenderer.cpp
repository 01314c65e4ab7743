#include "render/WorldRenderer.h"

#include "render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "render/GlProgram.h"
#include "render/StillBatch.h"
#include "render/SurfaceTextures.h"
#include "render/ViewFrustum.h"
#include "render/WorldMesh.h"
#include "render/WorldShaders.h"

namespace vm {

namespace {

constexpr int kShadowMapSize = 2048;
/// Half the width of the square around the focus that gets shadows drawn every frame, metres.
constexpr float kShadowReach = 45;
/// Texels of one side of a surface's grain.
constexpr int kSurfaceSize = 256;
/// Linear light: the sun, and the ambient light from the sky above and the ground below.
constexpr float kSun[3] = {2.1f, 1.95f, 1.75f};
constexpr float kSkyLight[3] = {0.42f, 0.5f, 0.62f};
constexpr float kGroundLight[3] = {0.22f, 0.21f, 0.2f};
constexpr float kFogNear = 70;
constexpr float kFogFar = 420;

/// What the lit program is compiled with at a quality (its taps of the shadow map, whether it lays grain) and the
/// light both its stages share.
std::string litDefines(const QualityPlan& plan) {
  const int taps = plan.shadowMap ? plan.shadowTaps : plan.bakedShadows ? 1 : 0;
  return "#define SHADOW_TAPS " + std::to_string(taps) + "\n#define TEXTURES " + (plan.textures ? "1" : "0") + "\n" +
         world_shaders::kLitCommon;
}

}  // namespace

Vec3 WorldRenderer::toSun() { return Vec3{-0.45f, 1.0f, -0.35f}.normalized(); }

WorldRenderer::WorldRenderer(RenderOptions options)
    : options_(options),
      plan_(QualityPlan::of(options.quality)),
      lit_(std::make_unique<GlProgram>(world_shaders::kLitVertex, world_shaders::kLitFragment, litDefines(plan_))),
      sky_(std::make_unique<GlProgram>(world_shaders::kSkyVertex, world_shaders::kSkyFragment)),
      depth_(std::make_unique<GlProgram>(world_shaders::kDepthVertex, world_shaders::kDepthFragment)),
      still_(std::make_unique<StillBatch>()) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  StillBatch::describeVertices();
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Nine taps smooth the shadow's edge by themselves, each blending four compares; a single tap (the baked map)
  // compares one texel, which a software rasterizer reads a quarter as often, and the map's texels are small enough
  // on the ground that the edge still reads as a shadow's, not as steps.
  const GLint shadowFilter = plan_.shadowTaps > 1 ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shadowFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, shadowFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const std::vector<std::uint8_t> grain = SurfaceTextures::make(kSurfaceSize);
  glGenTextures(1, &surfaces_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceSize, kSurfaceSize, SurfaceTextures::kLayers, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, grain.data());
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  // One texel of the fitting mip level, near and far: farther off, the mip has already averaged the grain, and
  // close up, a texel of grain is a centimetre or two of asphalt, too fine for its edges to show; a software
  // rasterizer spends a fifth of a medium frame blending four texels instead.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

WorldRenderer::~WorldRenderer() {
  glDeleteTextures(1, &surfaces_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void WorldRenderer::uploadMoving(const WorldMesh& mesh) {
  // Solids first and the ground after them, so that the ground hidden behind them is not shaded.
  // The sky after them: it only fills what nothing else covers.
  const WorldLayer& moving = mesh.moving();
  const std::vector<WorldVertex>* parts[] = {&moving.solids, &moving.ground, &mesh.background(), &moving.seeThrough};
  movingCount_ = static_cast<int>(moving.solids.size());
  movingGroundCount_ = static_cast<int>(moving.ground.size());
  skyCount_ = static_cast<int>(mesh.background().size());
  seeThroughCount_ = static_cast<int>(moving.seeThrough.size());
  std::size_t total = 0;
  for (const auto* part : parts) total += part->size();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (total > capacity_) {
    capacity_ = total * 3 / 2 + 1024;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(WorldVertex)), nullptr, GL_STREAM_DRAW);
  }
  std::size_t offset = 0;
  for (const auto* part : parts) {
    // An empty part is skipped: WebGL 2 reads a length of 0 as "to the end of the source" (the
    // whole wasm heap, for emscripten) and fails the upload with "buffer overflow".
    if (part->empty()) continue;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(WorldVertex)),
                    static_cast<GLsizeiptr>(part->size() * sizeof(WorldVertex)), part->data());
    offset += part->size();
  }
}

void WorldRenderer::drawMoving(int first, int count) const {
  if (count <= 0) return;
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, first, count);
}

void WorldRenderer::drawSolidsAndGround(const ViewFrustum& seen, Vec3 eye) const {
  // The kept solids are wound to face their normals (and closed, or lying flat face up): their backs are
  // never seen, and left out before they cost the rasterizer anything.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  still_->draw(StillBatch::Part::Solids, &seen, &eye);
  glDisable(GL_CULL_FACE);
  drawMoving(0, movingCount_);
  still_->draw(StillBatch::Part::Ground, &seen);
  drawMoving(movingCount_, movingGroundCount_);
}

Mat4 WorldRenderer::focusLight(const WorldView& view) const {
  const Vec3 eye = view.focus + toSun() * 80;
  return Mat4::orthographic(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1, 200) *
         Mat4::lookAt(eye, view.focus, Vec3::up());
}

Mat4 WorldRenderer::wholeLight(const WorldMesh& mesh) const {
  // The sun's view of every still shape (the skyline far off left out): centred on their middle, as wide as they reach.
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 high = -low;
  for (const WorldVertex& v : mesh.still().ground) {
    low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]), std::min(low.z, v.position[2])};
    high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]), std::max(high.z, v.position[2])};
  }
  if (mesh.still().ground.empty()) low = high = Vec3::zero();
  const Vec3 centre = (low + high) * 0.5f;
  const float reach = std::max({high.x - low.x, high.z - low.z, 10.0f}) * 0.75f;
  const Vec3 eye = centre + toSun() * (reach + 60);
  return Mat4::orthographic(-reach, reach, -reach, reach, 1, 2 * reach + 140) * Mat4::lookAt(eye, centre, Vec3::up());
}

void WorldRenderer::drawShadows(const WorldMesh& mesh, const WorldView& view, bool stillChanged, Mat4& light) {
  if (!plan_.shadowMap && !plan_.bakedShadows) return;
  if (!plan_.shadowMap) {
    // Baked: the still car park only, drawn again only when it changes (another level, a see-through wall).
    if (baked_ && !stillChanged) {
      light = bakedLight_;
      return;
    }
    baked_ = true;
    light = bakedLight_ = wholeLight(mesh);
    ++bakes_;
  } else {
    light = focusLight(view);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  depth_->use();
  depth_->set("uLightViewProjection", light);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  if (plan_.shadowMap) {
    const ViewFrustum sun(light);
    still_->draw(StillBatch::Part::Solids, &sun);
    drawMoving(0, movingCount_);
  } else {
    still_->draw(StillBatch::Part::Solids, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void WorldRenderer::draw(const WorldMesh& mesh, const WorldView& view, int width, int height) {
  const bool stillChanged = still_->keep(mesh);
  uploadMoving(mesh);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Mat4 light = focusLight(view);
  drawShadows(mesh, view, stillChanged, light);

  int viewWidth = width, viewHeight = height;
  target_.begin(width, height, options_.scale, plan_.samples, viewWidth, viewHeight);
  glClearColor(kHorizon[0], kHorizon[1], kHorizon[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Mat4 viewProjection = view.projection * view.view;
  const ViewFrustum seen(viewProjection);
  if (plan_.depthFirst) {
    depth_->use();
    depth_->set("uLightViewProjection", viewProjection);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawSolidsAndGround(seen, view.eye);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  }
  lit_->use();
  lit_->set("uViewProjection", viewProjection);
  lit_->set("uLightViewProjection", light);
  lit_->set("uToLight", toSun().x, toSun().y, toSun().z);
  lit_->set("uEye", view.eye.x, view.eye.y, view.eye.z);
  lit_->set("uSun", kSun[0], kSun[1], kSun[2]);
  lit_->set("uSkyLight", kSkyLight[0], kSkyLight[1], kSkyLight[2]);
  lit_->set("uGroundLight", kGroundLight[0], kGroundLight[1], kGroundLight[2]);
  lit_->set("uFog", kHorizon[0], kHorizon[1], kHorizon[2]);
  lit_->set("uFogNear", kFogNear);
  lit_->set("uFogFar", kFogFar);
  lit_->set("uShadowMap", 0);
  lit_->set("uSurfaces", 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
  drawSolidsAndGround(seen, view.eye);
  const int sky = movingCount_ + movingGroundCount_;
  sky_->use();
  sky_->set("uViewProjection", viewProjection);
  drawMoving(sky, skyCount_);

  lit_->use();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  still_->draw(StillBatch::Part::SeeThrough, &seen);
  drawMoving(sky + skyCount_, seeThroughCount_);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  target_.end(width, height);
}

}  // namespace vm
