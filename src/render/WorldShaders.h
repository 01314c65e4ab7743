#pragma once

namespace vm::world_shaders {

/// What both stages of the lit pass may use: the light itself, and which stage applies it. Colours are
/// taken as display colours and lit in linear light (squared, a gamma of 2): sunlight (through the shadow
/// map), ambient light from the sky above and the ground below, the surface's grain; then tone mapped and
/// back to display colours. Lamps (a surface below 0) shine by themselves. What a quality leaves out is
/// left out when the program is compiled (`SHADOW_TAPS` 0, 1 or 9; `TEXTURES` 0 or 1), not skipped by a
/// branch: a software rasterizer runs every branch of a shader for every pixel. With neither shadows nor
/// grain, nothing changes across a flat face but the fog, so the light is worked out at the corners.
inline constexpr const char* kLitCommon = R"(
#define LIGHT_AT_CORNERS (SHADOW_TAPS == 0 && TEXTURES == 0)
uniform vec3 uToLight;
uniform vec3 uSun;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
vec3 toneMap(vec3 c) {
  // Reinhard's curve with a white point of 4: highlights roll off instead of clipping.
  return c * (1.0 + c / 16.0) / (1.0 + c);
}
vec3 shade(vec3 base, vec3 normal, float sunlight, float surface) {
  vec3 n = normalize(normal);
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  vec3 lit = base * (ambient + uSun * max(dot(n, uToLight), 0.0) * sunlight);
  return sqrt(toneMap(surface < -0.5 ? base : lit));
}
)";

/// The lit pass's corners: world position, normal, colour, grain coordinates and surface.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aSurface;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec4 vColor;
out vec3 vWorld;
#if !LIGHT_AT_CORNERS
out vec3 vNormal;
out vec4 vLightSpace;
out vec2 vUv;
out float vSurface;
#endif
// The same corners as the depth pass's, to the last bit, so that the lit pass finds its own depth there.
invariant gl_Position;
void main() {
  vWorld = aPosition;
#if LIGHT_AT_CORNERS
  vColor = vec4(shade(aColor.rgb * aColor.rgb, aNormal, 1.0, aSurface), aColor.a);
#else
  vColor = aColor;
  vNormal = aNormal;
  vUv = aUv;
  vSurface = aSurface;
  // Looked up a little off the surface, so a face does not shadow itself in the map's coarse texels.
  vLightSpace = uLightViewProjection * vec4(aPosition + aNormal * 0.08, 1.0);
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

/// The lit pass's pixels: the light (unless the corners did it), then fog with distance towards the
/// sky's horizon.
inline constexpr const char* kLitFragment = R"(
in vec4 vColor;
in vec3 vWorld;
#if !LIGHT_AT_CORNERS
in vec3 vNormal;
in vec4 vLightSpace;
in vec2 vUv;
in float vSurface;
#endif
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogNear;
uniform float uFogFar;
uniform sampler2DShadow uShadowMap;
uniform mediump sampler2DArray uSurfaces;
out vec4 fragColor;
#if !LIGHT_AT_CORNERS
float sunlight() {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  // Outside the map's square (or beyond its depth) is sunlit; the lookup there is clamped and then not used.
  bool outside = any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p, vec3(1.0)));
#if SHADOW_TAPS == 1
  float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
#else
  float lit = 0.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0015));
  lit /= 9.0;
#endif
  return outside ? 1.0 : lit;
#endif
}
#endif
void main() {
#if LIGHT_AT_CORNERS
  vec3 shown = vColor.rgb;
#else
  vec3 base = vColor.rgb * vColor.rgb;
#if TEXTURES
  base *= texture(uSurfaces, vec3(vUv, max(vSurface, 0.0))).rgb * 2.0;
#endif
  vec3 shown = shade(base, vNormal, sunlight(), vSurface);
#endif
  float fog = clamp((distance(vWorld, uEye) - uFogNear) / (uFogFar - uFogNear), 0.0, 1.0);
  fragColor = vec4(mix(shown, uFog, fog * fog), vColor.a);
}
)";

/// The sky: drawn as it is, after everything else, where nothing covers it.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// Depth only: the sun's view for the shadow map, and the camera's before the lit pass, so that each
/// pixel is lit once, for the nearest surface, however many lie behind it.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
invariant gl_Position;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace vm::world_shaders
