#include "render/RenderQuality.h"

namespace vm {

RenderQuality renderQualityNamed(std::string_view name) {
  if (name == "low") return RenderQuality::Low;
  if (name == "high") return RenderQuality::High;
  return RenderQuality::Medium;
}

QualityPlan QualityPlan::of(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low:
      return {};
    case RenderQuality::Medium:
      return {.shadowMap = false,
              .shadowTaps = 1,
              .samples = 1,
              .particles = true,
              .bakedShadows = true,
              .textures = true,
              .depthFirst = true};
    case RenderQuality::High:
      return {.shadowMap = true,
              .shadowTaps = 9,
              .samples = 4,
              .particles = true,
              .bakedShadows = true,
              .textures = true,
              .depthFirst = true};
  }
  return {};
}

}  // namespace vm
