#include <gtest/gtest.h>

#include "render/Mat4.h"
#include "render/ViewFrustum.h"

namespace vm {
namespace {

// The kept car park is drawn by the chunks the view sees: a chunk wrongly thought unseen is a hole in
// the picture, so every side of the view is tried, with boxes just inside and just outside it.
TEST(ViewFrustum, SeesABoxUnlessItLiesWhollyOutsideOneSideOfTheView) {
  // From 10 m up, looking along +Z over flat ground; 90 degrees high and wide, seeing 1 to 100 m.
  const Vec3 eye{0, 10, 0};
  const ViewFrustum seen(Mat4::perspective(90, 1, 1, 100) * Mat4::lookAt(eye, eye + Vec3{0, 0, 1}, Vec3::up()));
  const struct {
    const char* what;
    Vec3 centre;
    bool seen;
  } cases[] = {
      {"straight ahead", {0, 10, 30}, true},         {"ahead on the ground", {0, 0, 30}, true},
      {"behind the eye", {0, 10, -30}, false},       {"between the eye and the near plane", {0, 10, -0.6f}, false},
      {"beyond the far plane", {0, 10, 104}, false}, {"just within the far plane", {0, 10, 99}, true},
      {"far out to the left", {-40, 10, 20}, false}, {"far out to the right", {40, 10, 20}, false},
      {"at the left edge", {-19, 10, 20}, true},     {"at the right edge", {19, 10, 20}, true},
      {"above the view", {0, 40, 20}, false},        {"below the view", {0, -20, 20}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(seen.sees(c.centre - Vec3{1.5f, 1.5f, 1.5f}, c.centre + Vec3{1.5f, 1.5f, 1.5f}), c.seen) << c.what;
  // A box round the eye reaches into the view from every side.
  EXPECT_TRUE(seen.sees({-200, -200, -200}, {200, 200, 200}));
}

}  // namespace
}  // namespace vm
