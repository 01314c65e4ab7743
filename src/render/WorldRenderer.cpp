#include "render/WorldRenderer.h"

#include "render/GlApi.h"

#include <cstddef>

#include "render/GlProgram.h"
#include "render/WorldMesh.h"

namespace vm {

namespace {

constexpr int kShadowMapSize = 2048;
/// Half the width of the square around the focus that gets shadows, metres.
constexpr float kShadowReach = 45;
/// Towards the light: high and from the front left, so cars' shadows fall beside them.
const Vec3 kToLight = Vec3{-0.45f, 1.0f, -0.35f}.normalized();
constexpr float kSky[3] = {0.55f, 0.72f, 0.88f};

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightSpace;
out vec3 vWorld;
void main() {
  vNormal = aNormal;
  vColor = aColor;
  vWorld = aPosition;
  vLightSpace = uLightViewProjection * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightSpace;
in vec3 vWorld;
uniform vec3 uToLight;
uniform vec3 uEye;
uniform vec3 uSky;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float lit() {
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float sum = 0.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0015));
  return sum / 9.0;
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  float light = 0.38 + 0.62 * diffuse * lit();
  vec3 colour = vColor.rgb * light;
  float fog = clamp((distance(vWorld, uEye) - 60.0) / 140.0, 0.0, 0.85);
  fragColor = vec4(mix(colour, uSky, fog), vColor.a);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace

WorldRenderer::WorldRenderer()
    : lit_(std::make_unique<GlProgram>(kLitVertex, kLitFragment)),
      depth_(std::make_unique<GlProgram>(kDepthVertex, kDepthFragment)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                        reinterpret_cast<void*>(offsetof(WorldVertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                        reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                        reinterpret_cast<void*>(offsetof(WorldVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
}

WorldRenderer::~WorldRenderer() {
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void WorldRenderer::upload(const WorldMesh& mesh) {
  groundCount_ = static_cast<int>(mesh.ground().size());
  solidCount_ = static_cast<int>(mesh.opaque().size());
  seeThroughCount_ = static_cast<int>(mesh.transparent().size());
  const std::size_t total = mesh.ground().size() + mesh.opaque().size() + mesh.transparent().size();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (total > capacity_) {
    capacity_ = total * 3 / 2 + 1024;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(WorldVertex)), nullptr, GL_STREAM_DRAW);
  }
  std::size_t offset = 0;
  for (const auto* part : {&mesh.ground(), &mesh.opaque(), &mesh.transparent()}) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(WorldVertex)),
                    static_cast<GLsizeiptr>(part->size() * sizeof(WorldVertex)), part->data());
    offset += part->size();
  }
}

Mat4 WorldRenderer::lightViewProjection(const WorldView& view) const {
  const Vec3 eye = view.focus + kToLight * 80;
  return Mat4::orthographic(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1, 200) *
         Mat4::lookAt(eye, view.focus, Vec3::up());
}

void WorldRenderer::draw(const WorldMesh& mesh, const WorldView& view, int width, int height) {
  upload(mesh);
  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const Mat4 light = lightViewProjection(view);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  depth_->use();
  depth_->set("uLightViewProjection", light);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  glDrawArrays(GL_TRIANGLES, groundCount_, solidCount_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glViewport(0, 0, width, height);
  glClearColor(kSky[0], kSky[1], kSky[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  lit_->use();
  lit_->set("uViewProjection", view.projection * view.view);
  lit_->set("uLightViewProjection", light);
  lit_->set("uToLight", kToLight.x, kToLight.y, kToLight.z);
  lit_->set("uEye", view.eye.x, view.eye.y, view.eye.z);
  lit_->set("uSky", kSky[0], kSky[1], kSky[2]);
  lit_->set("uShadowMap", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glDrawArrays(GL_TRIANGLES, 0, groundCount_ + solidCount_);

  if (seeThroughCount_ > 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, groundCount_ + solidCount_, seeThroughCount_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

}  // namespace vm
