#pragma once

namespace vm::world_shaders {

/// The lit pass: every vertex's world position, normal, colour, grain coordinates and surface.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aSurface;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightSpace;
out vec3 vWorld;
out vec2 vUv;
out float vSurface;
void main() {
  vNormal = aNormal;
  vColor = aColor;
  vWorld = aPosition;
  vUv = aUv;
  vSurface = aSurface;
  // Looked up a little off the surface, so a face does not shadow itself in the map's coarse texels.
  vLightSpace = uLightViewProjection * vec4(aPosition + aNormal * 0.08, 1.0);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

/// Colours are taken as display colours and lit in linear light (squared, a gamma of 2): sunlight
/// through the shadow map (none, one filtered tap or nine), ambient light from the sky above and the
/// ground below, the surface's grain; then tone mapped, back to display colours, and fogged with
/// distance towards the sky's horizon. Lamps shine by themselves; the sky is drawn as it is.
inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightSpace;
in vec3 vWorld;
in vec2 vUv;
in float vSurface;
uniform vec3 uToLight;
uniform vec3 uEye;
uniform vec3 uSun;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFog;
uniform float uFogNear;
uniform float uFogFar;
uniform sampler2DShadow uShadowMap;
uniform mediump sampler2DArray uSurfaces;
out vec4 fragColor;
float sunlight() {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
#else
  float sum = 0.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0015));
  return sum / 9.0;
#endif
#endif
}
vec3 toneMap(vec3 c) {
  // Reinhard's curve with a white point of 4: highlights roll off instead of clipping.
  return c * (1.0 + c / 16.0) / (1.0 + c);
}
void main() {
  if (vSurface < -1.5) {
    fragColor = vColor;
    return;
  }
  vec3 base = vColor.rgb * vColor.rgb;
  vec3 colour;
  if (vSurface < -0.5) {
    colour = base;
  } else {
#if TEXTURES
    base *= texture(uSurfaces, vec3(vUv, vSurface)).rgb * 2.0;
#endif
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    colour = base * (ambient + uSun * max(dot(n, uToLight), 0.0) * sunlight());
  }
  vec3 shown = sqrt(toneMap(colour));
  float fog = clamp((distance(vWorld, uEye) - uFogNear) / (uFogFar - uFogNear), 0.0, 1.0);
  fragColor = vec4(mix(shown, uFog, fog * fog), vColor.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace vm::world_shaders
