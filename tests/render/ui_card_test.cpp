#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <vector>

#include "platform/program/Program.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "render/UiPainter.h"
#include "render/UiTestContext.h"

namespace vm {
namespace {

/// The triangles of a draw list drawn wholly in one colour, to ask how many of them cover a point.
class Triangles {
 public:
  Triangles(const ImDrawList& list, ImU32 colour) {
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
      const ImDrawVert& a = list.VtxBuffer[list.IdxBuffer[i]];
      const ImDrawVert& b = list.VtxBuffer[list.IdxBuffer[i + 1]];
      const ImDrawVert& c = list.VtxBuffer[list.IdxBuffer[i + 2]];
      if (a.col == colour && b.col == colour && c.col == colour) corners_.push_back({a.pos, b.pos, c.pos});
    }
  }

  int covering(ImVec2 p) const {
    const auto side = [&](const ImVec2& u, const ImVec2& v) {
      return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    int count = 0;
    for (const auto& [a, b, c] : corners_) {
      const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
      const bool inside = (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
      if (inside && (ab != 0 || bc != 0 || ca != 0)) ++count;
    }
    return count;
  }

 private:
  std::vector<std::array<ImVec2, 3>> corners_;
};

// An alert dims the screen under it and shows its card on top. The dimming must reach every pixel the card leaves
// showing, each once (a pixel dimmed twice would show darker), and may leave out only what the card's opaque face
// hides whole.
TEST(UiPainterCard, TheScreenIsDimmedOnceEverywhereTheOpaqueCardLeavesShowing) {
  test::UiTestContext ui;
  Program engine;
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<RectTransform>().sizeDelta = RectTransform::kReferenceCanvas;
  SceneObject& alert = engine.createObject("Alert", &canvas);
  RectTransform& card = alert.addComponent<RectTransform>();
  card.anchoredPosition = {-120, 40};
  card.sizeDelta = {500, 360};
  alert.addComponent<Panel>(true);

  const CanvasLayout layout{1032, 600};
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  ui.painter.paint(engine, list, layout, -1, -1);
  ASSERT_TRUE(ui.painter.alertShown());
  const ScreenRect face = layout.rectOf(card);
  const Triangles dimming(list, IM_COL32(0, 0, 0, 130)), faceDrawn(list, IM_COL32(22, 34, 56, 255));
  int hidden = 0;
  for (float y = 0.5f; y < 600; ++y) {
    for (float x = 0.5f; x < 1032; ++x) {
      const int dims = dimming.covering({x, y});
      const bool underFace = faceDrawn.covering({x, y}) > 0;
      const bool deepInFace = x > face.x0 + 15 && x < face.x1 - 15 && y > face.y0 + 15 && y < face.y1 - 15;
      if (dims == 0) {
        ASSERT_TRUE(underFace) << "left bright at " << x << ", " << y;
        ++hidden;
      } else {
        ASSERT_EQ(dims, 1) << "dimmed twice at " << x << ", " << y;
        EXPECT_FALSE(deepInFace) << "dimmed for nothing under the card at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(hidden, 100000) << "pixels the card's face hides are not dimmed first";
  ImGui::EndFrame();
}

}  // namespace
}  // namespace vm
