#include "render/CanvasLayout.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace vm {

CanvasLayout::CanvasLayout(int windowWidth, int windowHeight) : windowWidth_(windowWidth), windowHeight_(windowHeight) {
  const Vec2 ref = RectTransform::kReferenceCanvas;
  scale_ = std::min(windowWidth / ref.x, windowHeight / ref.y);
  offsetX_ = (windowWidth - ref.x * scale_) / 2;
  offsetY_ = (windowHeight - ref.y * scale_) / 2;
}

CanvasLayout::CanvasRect CanvasLayout::canvasRectOf(const RectTransform& rect) const {
  CanvasRect parent{{0, 0}, RectTransform::kReferenceCanvas};
  if (const RectTransform* above = rect.parentRect()) parent = canvasRectOf(*above);
  const Vec2 anchorLo{parent.min.x + rect.anchorMin.x * parent.size.x, parent.min.y + rect.anchorMin.y * parent.size.y};
  const Vec2 anchorHi{parent.min.x + rect.anchorMax.x * parent.size.x, parent.min.y + rect.anchorMax.y * parent.size.y};
  const Vec3 scale = rect.object().transform().localScale();
  const Vec2 size{(anchorHi.x - anchorLo.x + rect.sizeDelta.x) * scale.x,
                  (anchorHi.y - anchorLo.y + rect.sizeDelta.y) * scale.y};
  const Vec2 pivotAt{anchorLo.x + (anchorHi.x - anchorLo.x) * rect.pivot.x + rect.anchoredPosition.x,
                     anchorLo.y + (anchorHi.y - anchorLo.y) * rect.pivot.y + rect.anchoredPosition.y};
  return {{pivotAt.x - size.x * rect.pivot.x, pivotAt.y - size.y * rect.pivot.y}, size};
}

ScreenRect CanvasLayout::rectOf(const RectTransform& rect) const {
  const CanvasRect c = canvasRectOf(rect);
  const float top = RectTransform::kReferenceCanvas.y - (c.min.y + c.size.y);
  ScreenRect r{offsetX_ + c.min.x * scale_, offsetY_ + top * scale_, 0, 0};
  r.x1 = r.x0 + c.size.x * scale_;
  r.y1 = r.y0 + c.size.y * scale_;
  if (r.x1 < r.x0) std::swap(r.x0, r.x1);
  if (r.y1 < r.y0) std::swap(r.y0, r.y1);
  return r;
}

ScreenRect CanvasLayout::fillOf(const SceneObject& object) const {
  for (const SceneObject* o = object.parent(); o; o = o->parent())
    if (const auto* rect = o->getComponent<RectTransform>()) return rectOf(*rect);
  const Vec2 lo = toScreen({0, RectTransform::kReferenceCanvas.y});
  const Vec2 hi = toScreen({RectTransform::kReferenceCanvas.x, 0});
  return {lo.x, lo.y, hi.x, hi.y};
}

Vec2 CanvasLayout::toCanvas(float x, float y) const {
  return {(x - offsetX_) / scale_, RectTransform::kReferenceCanvas.y - (y - offsetY_) / scale_};
}

Vec2 CanvasLayout::toScreen(Vec2 canvas) const {
  return {offsetX_ + canvas.x * scale_, offsetY_ + (RectTransform::kReferenceCanvas.y - canvas.y) * scale_};
}

}  // namespace vm
