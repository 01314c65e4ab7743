/*
 * Turns a setting's name into a quality, and a quality into the drawing features it switches on.
 */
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
      return {.particles = true, .bakedShadows = true, .textures = true, .depthFirst = true};
    case RenderQuality::High: {
      // Built on medium's plan, so a feature switched on there is on here too.
      QualityPlan plan = of(RenderQuality::Medium);
      plan.shadowMap = true;
      plan.shadowTaps = 9;
      plan.samples = 4;
      return plan;
    }
  }
  return {};
}

}  // namespace vm
