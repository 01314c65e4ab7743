#pragma once

#include <string_view>

namespace vm {

/// How much of the world's look is drawn, traded for speed.
enum class RenderQuality { Low, Medium, High };

/// The quality of a `render.quality` value ("low", "medium", "high"); medium for anything else.
RenderQuality renderQualityNamed(std::string_view name);

/// What each quality draws.
struct QualityPlan {
  /// Moving cars cast their shadow from the sun's shadow map; otherwise a soft patch under each car.
  bool shadowMap = false;
  /// Taps of the shadow map per pixel (1 or 9).
  int shadowTaps = 1;
  /// Samples per pixel of the 3D view (1 for none).
  int samples = 1;
  /// Sparks, dust, smoke and exhaust (the checkpoint burst and the bay's glow always show).
  bool particles = false;
  /// The baked sunlight of the car park: its shadows on the ground.
  bool bakedShadows = false;
  /// Grain and wear of the asphalt and concrete (textures); flat colours without.
  bool textures = false;
  /// The camera's depth is drawn before the lit pass, so that each pixel is lit once, for the nearest
  /// surface: worth its second pass over the triangles only where lighting a pixel is dear.
  bool depthFirst = false;

  static QualityPlan of(RenderQuality quality);
};

/// How the desktop game draws its 3D view.
struct RenderOptions {
  RenderQuality quality = RenderQuality::Medium;
  /// Share of the window's width and height the 3D view is drawn at (0.25 to 1).
  float scale = 1;
};

}  // namespace vm
