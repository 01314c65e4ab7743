#include <gtest/gtest.h>

#include "platform/program/Program.h"
#include "render/CanvasLayout.h"

namespace vm {
namespace {

/// A scene of UI rectangles under one full-canvas root, as the game's scenes lay them out.
struct UiScene {
  Program engine;
  RectTransform* root = nullptr;
  RectTransform* corner = nullptr;
  RectTransform* child = nullptr;

  UiScene() {
    engine.registerScene("Ui", [this](Scene& scene) {
      SceneObject& canvas = scene.createObject("Canvas");
      root = &canvas.addComponent<RectTransform>();
      root->sizeDelta = RectTransform::kReferenceCanvas;
      SceneObject& pause = scene.createObject("Corner", &canvas);
      corner = &pause.addComponent<RectTransform>();
      corner->anchorMin = corner->anchorMax = {1, 1};
      corner->pivot = {1, 1};
      corner->sizeDelta = {160, 48};
      SceneObject& inner = scene.createObject("Inner", &pause);
      child = &inner.addComponent<RectTransform>();
      child->anchorMin = {0, 0};
      child->anchorMax = {0.5f, 1};
      child->sizeDelta = {0, 0};
    });
    engine.loadScene("Ui");
    engine.tick();
  }
};

void expectRect(const ScreenRect& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.x0, x0, 0.01f);
  EXPECT_NEAR(r.y0, y0, 0.01f);
  EXPECT_NEAR(r.x1, x1, 0.01f);
  EXPECT_NEAR(r.y1, y1, 0.01f);
}

TEST(CanvasLayout, TheReferenceCanvasIsScaledEvenlyAndCentredInAnyWindow) {
  UiScene ui;
  const struct {
    int width, height;
    float scale, x0, y0;
  } windows[] = {{1032, 600, 1, 0, 0},
                 {1280, 720, 1.2f, 20.8f, 0},
                 {2064, 1400, 2, 0, 100},
                 {800, 800, 800 / 1032.0f, 0, 167.44f}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    const CanvasLayout layout(w.width, w.height);
    EXPECT_NEAR(layout.scale(), w.scale, 1e-4f);
    expectRect(layout.rectOf(*ui.root), w.x0, w.y0, w.x0 + 1032 * w.scale, w.y0 + 600 * w.scale);
  }
}

TEST(CanvasLayout, AnchorsPivotsAndScalesPlaceElementsInTheirParents) {
  UiScene ui;
  const CanvasLayout layout(1032, 600);
  // Anchored to the top right corner by its own top right corner.
  expectRect(layout.rectOf(*ui.corner), 1032 - 160, 0, 1032, 48);
  // Stretched over the left half of its parent.
  expectRect(layout.rectOf(*ui.child), 1032 - 160, 0, 1032 - 80, 48);

  // A scale squashes about the pivot, as a held pedal does; children follow the squashed parent.
  ui.corner->object().transform().setLocalScale({1, 0.5f, 1});
  expectRect(layout.rectOf(*ui.corner), 1032 - 160, 0, 1032, 24);
  expectRect(layout.rectOf(*ui.child), 1032 - 160, 0, 1032 - 80, 24);

  // Screen points and canvas points convert both ways.
  const CanvasLayout wide(1280, 720);
  const Vec2 canvas = wide.toCanvas(640, 360);
  EXPECT_NEAR(canvas.x, 516, 0.01f);
  EXPECT_NEAR(canvas.y, 300, 0.01f);
  const Vec2 back = wide.toScreen(canvas);
  EXPECT_NEAR(back.x, 640, 0.01f);
  EXPECT_NEAR(back.y, 360, 0.01f);
}

}  // namespace
}  // namespace vm
