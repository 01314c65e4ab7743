#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/program/Program.h"
#include "platform/ui/Caption.h"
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

/// A screen on the canvas with boxes placed from its middle, as the game's scenes build them.
struct ScreenScene {
  Program engine;
  std::vector<RectTransform*> boxes;

  explicit ScreenScene(std::vector<std::pair<Vec2, Vec2>> placed) {
    engine.registerScene("Ui", [this, placed](Scene& scene) {
      SceneObject& canvas = scene.createObject("Canvas");
      canvas.addComponent<RectTransform>().sizeDelta = RectTransform::kReferenceCanvas;
      SceneObject& screen = scene.createObject("Screen", &canvas);
      screen.addComponent<RectTransform>().sizeDelta = RectTransform::kReferenceCanvas;
      for (const auto& [at, size] : placed) {
        RectTransform& box = scene.createObject("Box", &screen).addComponent<RectTransform>();
        box.anchoredPosition = at;
        box.sizeDelta = size;
        boxes.push_back(&box);
      }
    });
    engine.loadScene("Ui");
    engine.tick();
  }
};

TEST(CanvasLayout, AnUprightWindowGetsACanvasOfItsShapeWithElementsAtTheirNearestEdges) {
  // 720 x 1280: 1.2 pixels per unit, as at 1280 x 720; the canvas is 600 units across and 1066.7 high.
  ScreenScene ui({{{-430, -215}, {100, 100}},  // bottom left: a steering arrow
                  {{412, -205}, {104, 150}},   // bottom right: the gas pedal
                  {{484, 268}, {56, 46}},      // top right: the pause button
                  {{0, 0}, {300, 60}},         // the middle: a notice
                  {{0, 185}, {700, 100}}});    // wider than the window: scaled down to fit
  const CanvasLayout layout(720, 1280);
  EXPECT_TRUE(layout.upright());
  EXPECT_NEAR(layout.scale(), 1.2f, 1e-4f);
  EXPECT_NEAR(layout.canvas().x, 600, 0.01f);
  EXPECT_NEAR(layout.canvas().y, 1280 / 1.2f, 0.01f);
  // Each keeps its landscape distance (in units, so in pixels too) from the edges it lay nearest.
  expectRect(layout.rectOf(*ui.boxes[0]), 36 * 1.2f, 1280 - 135 * 1.2f, 136 * 1.2f, 1280 - 35 * 1.2f);
  expectRect(layout.rectOf(*ui.boxes[1]), 720 - 156 * 1.2f, 1280 - 170 * 1.2f, 720 - 52 * 1.2f, 1280 - 20 * 1.2f);
  expectRect(layout.rectOf(*ui.boxes[2]), 720 - 60 * 1.2f, 9 * 1.2f, 720 - 4 * 1.2f, 55 * 1.2f);
  expectRect(layout.rectOf(*ui.boxes[3]), 360 - 150 * 1.2f, 640 - 30 * 1.2f, 360 + 150 * 1.2f, 640 + 30 * 1.2f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(layout.scaleOf(*ui.boxes[i]), 1.2f, 1e-4f);
  const ScreenRect wide = layout.rectOf(*ui.boxes[4]);
  EXPECT_NEAR(wide.x0, 8 * 1.2f, 0.01f);
  EXPECT_NEAR(wide.x1, 720 - 8 * 1.2f, 0.01f);
  EXPECT_NEAR(layout.scaleOf(*ui.boxes[4]), 1.2f * 584 / 700, 1e-4f);
  // The on-screen steering drawn by the window lies on the screen the same way.
  expectRect(layout.onScreen({-430, -215}, {100, 100}), 36 * 1.2f, 1280 - 135 * 1.2f, 136 * 1.2f, 1280 - 35 * 1.2f);
  // Points convert both ways on the upright canvas.
  const Vec2 back = layout.toScreen(layout.toCanvas(100, 1000));
  EXPECT_NEAR(back.x, 100, 0.01f);
  EXPECT_NEAR(back.y, 1000, 0.01f);
}

TEST(CanvasLayout, OnAnUprightScreenARowTooWideWrapsAndWhatCannotFitIsShownWholeScaledDown) {
  {
    // Two cards side by side, pinned to their edges across 600 units, would overlap: the second goes under the first.
    ScreenScene ui({{{-330, 0}, {300, 300}}, {{330, 0}, {300, 300}}});
    const CanvasLayout layout(720, 1280);
    const float middle = 1280 / 1.2f / 2;
    expectRect(layout.rectOf(*ui.boxes[0]), 36 * 1.2f, (middle - 150) * 1.2f, 336 * 1.2f, (middle + 150) * 1.2f);
    expectRect(layout.rectOf(*ui.boxes[1]), 264 * 1.2f, (middle + 154) * 1.2f, 564 * 1.2f, (middle + 454) * 1.2f);
    EXPECT_NEAR(layout.scaleOf(*ui.boxes[1]), 1.2f, 1e-4f);
  }
  {
    // Three tall boxes of different sizes cannot be stacked in 1066 units: the screen is shown as in landscape,
    // scaled to the width.
    ScreenScene ui({{{-330, 0}, {300, 400}}, {{0, 0}, {300, 410}}, {{330, 0}, {300, 400}}});
    const CanvasLayout layout(720, 1280);
    const float band = 720 / 1032.0f;
    const float top = (1280 - 600 * band) / 2;
    EXPECT_NEAR(layout.scaleOf(*ui.boxes[0]), band, 1e-4f);
    expectRect(layout.rectOf(*ui.boxes[0]), 36 * band, top + 100 * band, 336 * band, top + 500 * band);
    expectRect(layout.rectOf(*ui.boxes[2]), 696 * band, top + 100 * band, 996 * band, top + 500 * band);
  }
  {
    // What the window draws over the screen (the steering) is kept clear as well.
    ScreenScene ui({{{-430, -215}, {100, 100}}});
    CanvasLayout layout(720, 1280);
    const ScreenRect steering = layout.onScreen({-430, -215}, {100, 100});
    layout.reserve({steering});
    EXPECT_LE(layout.rectOf(*ui.boxes[0]).y1, steering.y0 + 0.01f);
  }
}

TEST(CanvasLayout, OnAnUprightScreenARowOfCardsTooWideBecomesAGridInTheRoomLeftByTheOtherElements) {
  // 720 x 1280: 600 x 1066.7 units at 1.2 pixels per unit; a grid keeps 8 units from the window's edges and its
  // cells' gap from what stands above or below it.
  const float height = 1280 / 1.2f;
  const auto pixelsDown = [height](float unitsUp) { return (height - unitsUp) * 1.2f; };
  {
    // Three cards 330 apart, too wide side by side: one column at full size, centred in the room.
    ScreenScene ui({{{-330, 10}, {300, 300}}, {{0, 10}, {300, 300}}, {{330, 10}, {300, 300}}});
    const CanvasLayout layout(720, 1280);
    const float top = 8 + (height - 16 + 960) / 2;
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      expectRect(layout.rectOf(*ui.boxes[i]), 150 * 1.2f, pixelsDown(top - 330 * i), 450 * 1.2f,
                 pixelsDown(top - 330 * i - 300));
      EXPECT_NEAR(layout.scaleOf(*ui.boxes[i]), 1.2f, 1e-4f);
    }
  }
  {
    // Ten tiles in two rows of five and a bar 160 high at the bottom: three columns keep the tiles' size in the
    // 872.7 units left (two would fit only scaled down a sixth), read row by row with the short last row centred.
    std::vector<std::pair<Vec2, Vec2>> placed;
    for (int t = 0; t < 10; ++t) placed.push_back({{-380.0f + 190 * (t % 5), t < 5 ? 112.0f : -100.0f}, {170, 196}});
    placed.push_back({{0, -210}, {500, 160}});
    ScreenScene ui(placed);
    const CanvasLayout layout(720, 1280);
    const ScreenRect bar = layout.rectOf(*ui.boxes[10]);
    expectRect(bar, 50 * 1.2f, pixelsDown(170), 550 * 1.2f, pixelsDown(10));
    const float bottom = 170 + 16;
    const float top = bottom + (height - 8 - bottom + 832) / 2;
    const struct {
      int tile;
      float x0, y0;
    } cells[] = {{0, 25, top}, {2, 405, top}, {3, 25, top - 212}, {5, 405, top - 212}, {9, 215, top - 3 * 212}};
    for (const auto& c : cells) {
      SCOPED_TRACE(c.tile);
      expectRect(layout.rectOf(*ui.boxes[c.tile]), c.x0 * 1.2f, pixelsDown(c.y0), (c.x0 + 170) * 1.2f,
                 pixelsDown(c.y0 - 196));
      EXPECT_NEAR(layout.scaleOf(*ui.boxes[c.tile]), 1.2f, 1e-4f);
    }
  }
  {
    // Five tall cards on a screen with little room left: the grid is drawn smaller, as large as the room allows.
    std::vector<std::pair<Vec2, Vec2>> placed;
    for (int c = 0; c < 5; ++c) placed.push_back({{-412.0f + 206 * c, 5}, {190, 340}});
    placed.push_back({{0, -200}, {560, 180}});
    ScreenScene ui(placed);
    const CanvasLayout layout(720, 1280);
    const ScreenRect first = layout.rectOf(*ui.boxes[0]);
    const ScreenRect last = layout.rectOf(*ui.boxes[4]);
    const float units = layout.scaleOf(*ui.boxes[0]) / 1.2f;
    EXPECT_LT(units, 1);
    EXPECT_GT(units, 720 / 1032.0f) << "no smaller than the whole screen scaled down would draw it";
    EXPECT_NEAR(first.width(), 190 * units * 1.2f, 0.01f);
    EXPECT_LE(last.y1, layout.rectOf(*ui.boxes[5]).y0 - 16 * 1.2f + 0.01f) << "the grid keeps clear of the panel";
    EXPECT_GE(first.y0, 8 * 1.2f - 0.01f);
  }
}

TEST(CanvasLayout, AnUprightCentredColumnKeepsItsDistancesFromTheMiddleAndRunningWordsWrapInsteadOfShrinking) {
  // The start-up: a name too wide for 600 units above the middle, a line of words below it, everything centred.
  ScreenScene ui({{{0, 110}, {900, 120}}, {{0, -150}, {800, 40}}});
  ui.boxes[1]->object().addComponent<Caption>().style = Caption::Style::Line;
  const CanvasLayout layout(720, 1280);
  const float middle = 1280 / 2.0f;
  const float fit = 584 / 900.0f;
  expectRect(layout.rectOf(*ui.boxes[0]), 8 * 1.2f, middle - (110 + 60 * fit) * 1.2f, 592 * 1.2f,
             middle - (110 - 60 * fit) * 1.2f);
  EXPECT_NEAR(layout.scaleOf(*ui.boxes[0]), 1.2f * fit, 1e-4f);
  expectRect(layout.rectOf(*ui.boxes[1]), 8 * 1.2f, middle + 130 * 1.2f, 592 * 1.2f, middle + 170 * 1.2f);
  EXPECT_NEAR(layout.scaleOf(*ui.boxes[1]), 1.2f, 1e-4f);
}

}  // namespace
}  // namespace vm
