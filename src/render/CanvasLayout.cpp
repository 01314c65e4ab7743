#include "render/CanvasLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Panel.h"

namespace vm {

namespace {

/// Room kept between the edge of an upright window and what is scaled down to fit it, in canvas units.
constexpr float kEdgeUnits = 8;
/// Room kept between elements that an upright screen moves apart, in canvas units.
constexpr float kGapUnits = 4;
/// How far off the middle a box may stand and still count as standing in it, in canvas units.
constexpr float kMiddleUnits = 1;
/// The band along the top of a titled screen that its title takes: a line and a half of 30 units between the
/// screen's 8-unit padding above and below, as the screen plan sets a title.
constexpr float kTitleBandUnits = 8 + 30 * 1.5f + 8;

/// An element as large as the reference canvas, centred: the canvas itself or a screen.
bool isScreenSized(const RectTransform& rect) {
  const Vec3 scale = rect.object().transform().localScale();
  return rect.sizeDelta == RectTransform::kReferenceCanvas && rect.anchorMin == rect.anchorMax &&
         rect.anchoredPosition == Vec2{} && scale.x == 1 && scale.y == 1;
}

/// A card shown over a screen: a panel smaller than the canvas, drawn on a layer of its own.
bool isCard(const SceneObject& object) {
  const RectTransform* rect = object.getComponent<RectTransform>();
  return rect && object.getComponent<Panel>() && !isScreenSized(*rect);
}

/// One axis of a box on a screen that grew from `from` to `to` units, decided by the extent `[groupLow, groupLow +
/// groupSize)` of the column it stands in: one off the middle keeps its distance from the edge on its side, one in
/// the middle its distance from the middle.
float pinnedLow(float low, float groupLow, float groupSize, float from, float to, CanvasLayout::Pin pin) {
  const float centre = groupLow + groupSize / 2;
  if (pin == CanvasLayout::Pin::NearestEdges && centre < from / 2 - kMiddleUnits) return low;
  if (pin == CanvasLayout::Pin::NearestEdges && centre > from / 2 + kMiddleUnits) return to - (from - low);
  return low + (to - from) / 2;
}

/// Elements of one column: the same size and anchors at the same place across, one above another (the view buttons).
bool sameColumn(const RectTransform& a, const RectTransform& b) {
  return a.sizeDelta == b.sizeDelta && a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax && a.pivot == b.pivot &&
         a.anchoredPosition.x == b.anchoredPosition.x;
}

/// Elements alike enough to be cells of one grid: the same size, anchored at one point in the same way, unscaled.
bool alike(const RectTransform& a, const RectTransform& b) {
  const Vec3 scaleA = a.object().transform().localScale();
  const Vec3 scaleB = b.object().transform().localScale();
  return a.sizeDelta == b.sizeDelta && a.anchorMin == a.anchorMax && a.anchorMin == b.anchorMin &&
         a.anchorMax == b.anchorMax && a.pivot == b.pivot && scaleA.x == 1 && scaleA.y == 1 && scaleB.x == 1 &&
         scaleB.y == 1;
}

/// Running words and nothing else: they can be narrowed and wrap instead of being scaled down.
bool holdsRunningWords(const RectTransform& rect) {
  const Caption* caption = rect.object().getComponent<Caption>();
  if (!caption || !caption->enabled() ||
      (caption->style != Caption::Style::Line && caption->style != Caption::Style::Note))
    return false;
  return std::none_of(rect.object().children().begin(), rect.object().children().end(),
                      [](const auto& child) { return child->template getComponent<RectTransform>() != nullptr; });
}

bool isTitled(const SceneObject& screen) {
  const Caption* caption = screen.getComponent<Caption>();
  return caption && caption->enabled() && caption->style == Caption::Style::Title;
}

/// How many places `at` (positions along one axis) takes when they stand at one even pitch, each `size` long with
/// a gap shorter than half a cell between neighbours; 0 when they do not. `gap` gets the gap.
int evenSteps(std::vector<float> at, float size, float& gap) {
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end(), [](float a, float b) { return std::abs(a - b) < 0.5f; }), at.end());
  if (at.size() < 2) return static_cast<int>(at.size());
  const float pitch = at[1] - at[0];
  for (std::size_t i = 1; i + 1 < at.size(); ++i)
    if (std::abs(at[i + 1] - at[i] - pitch) > 0.5f) return 0;
  gap = pitch - size;
  return gap >= 0 && gap < size / 2 ? static_cast<int>(at.size()) : 0;
}

}  // namespace

struct CanvasLayout::Grid {
  /// Top row first, each row from the left.
  std::vector<const RectTransform*> cells;
  Vec2 cell;
  Vec2 gap;
  int columns = 0;

  float width() const { return static_cast<float>(columns) * (cell.x + gap.x) - gap.x; }
};

std::vector<CanvasLayout::Grid> CanvasLayout::gridsOf(const std::vector<const RectTransform*>& elements) {
  std::vector<Grid> grids;
  std::vector<bool> grouped(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (grouped[i]) continue;
    Grid grid;
    for (std::size_t j = i; j < elements.size(); ++j)
      if (!grouped[j] && alike(*elements[i], *elements[j])) {
        grid.cells.push_back(elements[j]);
        grouped[j] = true;
      }
    if (grid.cells.size() < 3) continue;
    std::vector<float> across, up;
    for (const RectTransform* cell : grid.cells) {
      across.push_back(cell->anchoredPosition.x);
      up.push_back(cell->anchoredPosition.y);
    }
    grid.cell = grid.cells.front()->sizeDelta;
    grid.columns = evenSteps(across, grid.cell.x, grid.gap.x);
    const int rows = evenSteps(up, grid.cell.y, grid.gap.y);
    if (grid.columns < 2 || rows == 0) continue;
    if (rows == 1) grid.gap.y = grid.gap.x;
    std::stable_sort(grid.cells.begin(), grid.cells.end(), [](const RectTransform* a, const RectTransform* b) {
      if (std::abs(a->anchoredPosition.y - b->anchoredPosition.y) >= 0.5f)
        return a->anchoredPosition.y > b->anchoredPosition.y;
      return a->anchoredPosition.x < b->anchoredPosition.x;
    });
    grids.push_back(std::move(grid));
  }
  return grids;
}

CanvasLayout::CanvasLayout(int windowWidth, int windowHeight, float pixelRatio)
    : windowWidth_(windowWidth), windowHeight_(windowHeight), pixelRatio_(pixelRatio > 0 ? pixelRatio : 1) {
  const Vec2 ref = RectTransform::kReferenceCanvas;
  upright_ = windowHeight > windowWidth && windowWidth > 0;
  if (upright_) {
    scale_ = windowWidth / ref.y;
    canvas_ = {ref.y, windowHeight / scale_};
  } else {
    scale_ = std::min(windowWidth / ref.x, windowHeight / ref.y);
  }
  offsetX_ = (windowWidth - canvas_.x * scale_) / 2;
  offsetY_ = (windowHeight - canvas_.y * scale_) / 2;
}

CanvasLayout::CanvasRect CanvasLayout::anchored(const RectTransform& rect, const CanvasRect& parent) {
  const Vec2 lo{parent.innerMin.x + rect.anchorMin.x * parent.innerSize.x,
                parent.innerMin.y + rect.anchorMin.y * parent.innerSize.y};
  const Vec2 hi{parent.innerMin.x + rect.anchorMax.x * parent.innerSize.x,
                parent.innerMin.y + rect.anchorMax.y * parent.innerSize.y};
  const Vec3 scale = rect.object().transform().localScale();
  const float u = parent.units;
  const Vec2 size{(hi.x - lo.x + rect.sizeDelta.x * u) * scale.x, (hi.y - lo.y + rect.sizeDelta.y * u) * scale.y};
  const Vec2 pivotAt{lo.x + (hi.x - lo.x) * rect.pivot.x + rect.anchoredPosition.x * u,
                     lo.y + (hi.y - lo.y) * rect.pivot.y + rect.anchoredPosition.y * u};
  CanvasRect out;
  out.min = {pivotAt.x - size.x * rect.pivot.x, pivotAt.y - size.y * rect.pivot.y};
  out.size = size;
  out.units = u;
  out.innerMin = out.min;
  out.innerSize = out.size;
  return out;
}

CanvasLayout::CanvasRect CanvasLayout::pinnedBox(Vec2 min, Vec2 size, const CanvasRect& screen, Pin pin, Vec2 columnMin,
                                                 float columnHeight) const {
  const Vec2 ref = RectTransform::kReferenceCanvas;
  const Vec2 low{min.x - screen.min.x, min.y - screen.min.y};
  CanvasRect out;
  out.size = size;
  out.min = {screen.min.x + pinnedLow(low.x, low.x, size.x, ref.x, screen.size.x, pin),
             screen.min.y + pinnedLow(low.y, columnMin.y - screen.min.y, columnHeight, ref.y, screen.size.y, pin)};
  const float room = screen.size.x - 2 * kEdgeUnits;
  if (std::abs(size.x) > room) {
    const float fit = room / std::abs(size.x);
    const Vec2 centre{screen.min.x + screen.size.x / 2, out.min.y + size.y / 2};
    out.size = {size.x * fit, size.y * fit};
    out.min = {centre.x - out.size.x / 2, centre.y - out.size.y / 2};
    out.units = fit;
  }
  out.innerMin = out.min;
  out.innerSize = out.size;
  return out;
}

CanvasLayout::CanvasRect CanvasLayout::pinned(const RectTransform& rect, const CanvasRect& screen, Pin pin) const {
  // Laid out as on the reference canvas, then moved to the screen's edges.
  CanvasRect reference = screen;
  reference.innerSize = RectTransform::kReferenceCanvas;
  CanvasRect at = anchored(rect, reference);
  if (const float room = screen.size.x - 2 * kEdgeUnits; at.size.x > room && holdsRunningWords(rect)) {
    at.min.x += (at.size.x - room) / 2;
    at.size.x = room;
  }
  float columnLow = at.min.y, columnHigh = at.min.y + at.size.y;
  if (const SceneObject* holder = rect.object().parent())
    for (const auto& sibling : holder->children()) {
      const RectTransform* other = sibling->getComponent<RectTransform>();
      if (!other || other == &rect || !sibling->activeInHierarchy() || !sameColumn(rect, *other)) continue;
      const CanvasRect in = anchored(*other, reference);
      columnLow = std::min(columnLow, in.min.y);
      columnHigh = std::max(columnHigh, in.min.y + in.size.y);
    }
  CanvasRect out = pinnedBox(at.min, at.size, screen, pin, {at.min.x, columnLow}, columnHigh - columnLow);
  out.units *= at.units;
  return out;
}

namespace {

bool covers(const Vec2& aMin, const Vec2& aSize, const Vec2& bMin, const Vec2& bSize) {
  const float across = std::min(aMin.x + aSize.x, bMin.x + bSize.x) - std::max(aMin.x, bMin.x);
  const float up = std::min(aMin.y + aSize.y, bMin.y + bSize.y) - std::max(aMin.y, bMin.y);
  return across > 0 && up > 0;
}

}  // namespace

void CanvasLayout::reserve(const std::vector<ScreenRect>& drawnOver) {
  reserved_.clear();
  for (const ScreenRect& r : drawnOver) {
    const Vec2 lo = toCanvas(r.x0, r.y1);
    const Vec2 hi = toCanvas(r.x1, r.y0);
    reserved_.push_back({lo, {hi.x - lo.x, hi.y - lo.y}});
  }
  arrangements_.clear();
}

bool CanvasLayout::isScreen(const RectTransform& rect) const {
  return upright_ && isScreenSized(rect) && (!rect.parentRect() || isScreen(*rect.parentRect()));
}

const RectTransform& CanvasLayout::outermostScreen(const RectTransform& screen) const {
  const RectTransform* at = &screen;
  while (at->parentRect() && isScreen(*at->parentRect())) at = at->parentRect();
  return *at;
}

const CanvasLayout::Arrangement* CanvasLayout::arranged(const RectTransform& outermost, const CanvasRect& at) const {
  if (const auto known = arrangements_.find(&outermost); known != arrangements_.end())
    return known->second ? &*known->second : nullptr;
  // The shown elements of the screen and of the screens it holds (they all fill the same window) are each pinned to
  // their edges; those nearest an edge keep their place, and one that would then cover another, or what the window
  // draws over the screen, moves away from its edge past it (a row too wide to fit wraps onto the next). A row of
  // cards too wide to fit becomes a grid in the room left between them.
  struct Shown {
    const RectTransform* rect;
    const RectTransform* screen;
  };
  std::vector<Shown> shown;
  std::vector<const RectTransform*> screens{&outermost};
  for (std::size_t s = 0; s < screens.size(); ++s)
    for (const auto& child : screens[s]->object().children()) {
      const RectTransform* rect = child->getComponent<RectTransform>();
      if (!rect || !child->activeInHierarchy() || Panel::isHidden(*child)) continue;
      if (isScreenSized(*rect)) {
        screens.push_back(rect);
        continue;
      }
      // Cards are layers of their own, drawn over the screen.
      if (isCard(*child)) continue;
      shown.push_back({rect, screens[s]});
    }
  const Vec2 ref = RectTransform::kReferenceCanvas;
  CanvasRect reference = at;
  reference.innerSize = ref;
  // One centred column (the start-up's) is one composition: it keeps its distances from the middle.
  const bool column = std::all_of(shown.begin(), shown.end(), [&](const Shown& e) {
    const CanvasRect box = anchored(*e.rect, reference);
    return std::abs(box.min.x + box.size.x / 2 - (reference.innerMin.x + ref.x / 2)) < kMiddleUnits;
  });
  Arrangement done;
  for (const Box& r : reserved_) {
    CanvasRect box;
    box.min = r.min;
    box.size = r.size;
    done.emplace_back(nullptr, box);
  }
  std::vector<Grid> grids;
  for (const RectTransform* screen : screens) {
    // A title takes the whole top of an upright screen: what stood beside it in landscape goes under it.
    if (isTitled(screen->object())) {
      CanvasRect band;
      band.min = {at.min.x, at.min.y + at.size.y - kTitleBandUnits};
      band.size = {at.size.x, kTitleBandUnits};
      done.emplace_back(nullptr, band);
    }
    std::vector<const RectTransform*> on;
    for (const Shown& e : shown)
      if (e.screen == screen) on.push_back(e.rect);
    for (Grid& grid : gridsOf(on))
      if (grid.width() > at.size.x - 2 * kEdgeUnits) grids.push_back(std::move(grid));
  }
  const auto inGrid = [&](const RectTransform* rect) {
    return std::any_of(grids.begin(), grids.end(), [rect](const Grid& grid) {
      return std::find(grid.cells.begin(), grid.cells.end(), rect) != grid.cells.end();
    });
  };
  struct Placed {
    const RectTransform* rect;
    CanvasRect box;
    float fromEdge;
    float away;  // +1 up, -1 down
  };
  std::vector<Placed> order;
  for (const Shown& e : shown) {
    if (inGrid(e.rect)) continue;
    const CanvasRect box = pinned(*e.rect, at, column ? Pin::Middle : Pin::NearestEdges);
    const float low = box.min.y - at.min.y;
    const float high = at.size.y - (low + box.size.y);
    // What kept its distance from the middle is placed last, and gives way downwards.
    const float fromEdge = std::abs(low - high) < 2 ? at.size.y : std::min(low, high);
    order.push_back({e.rect, box, fromEdge, low < high ? 1.0f : -1.0f});
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Placed& a, const Placed& b) { return a.fromEdge < b.fromEdge; });
  bool fits = true;
  for (Placed& p : order) {
    for (bool moved = true; moved && fits;) {
      moved = false;
      for (const auto& [other, box] : done)
        if (covers(p.box.min, p.box.size, box.min, box.size)) {
          p.box.min.y = p.away > 0 ? box.min.y + box.size.y + kGapUnits : box.min.y - p.box.size.y - kGapUnits;
          p.box.innerMin = p.box.min;
          moved = true;
        }
      fits = p.box.min.y >= at.min.y && p.box.min.y + p.box.size.y <= at.min.y + at.size.y;
    }
    if (!fits) break;
    done.emplace_back(p.rect, p.box);
  }
  for (std::size_t g = 0; fits && g < grids.size(); ++g) fits = placeGrid(grids[g], at, done);
  auto& stored = arrangements_[&outermost];
  if (fits) stored = std::move(done);
  return stored ? &*stored : nullptr;
}

bool CanvasLayout::placeGrid(const Grid& grid, const CanvasRect& at, Arrangement& done) const {
  // The room: across the screen inside its edges, and up from what stands below the row's middle to what stands
  // above it.
  const Vec2 ref = RectTransform::kReferenceCanvas;
  CanvasRect reference = at;
  reference.innerSize = ref;
  float low = at.min.y + at.size.y, high = at.min.y;
  for (const RectTransform* cell : grid.cells) {
    const CanvasRect box = anchored(*cell, reference);
    low = std::min(low, box.min.y);
    high = std::max(high, box.min.y + box.size.y);
  }
  const float middle = (low + high) / 2 + (at.size.y - ref.y) / 2;
  float top = at.min.y + at.size.y - kEdgeUnits;
  float bottom = at.min.y + kEdgeUnits;
  // The grid keeps the gap its cells keep between them from what stands above and below it.
  for (const auto& [element, box] : done) {
    if (box.min.y + box.size.y / 2 > middle)
      top = std::min(top, box.min.y - grid.gap.y);
    else
      bottom = std::max(bottom, box.min.y + box.size.y + grid.gap.y);
  }
  const float across = at.size.x - 2 * kEdgeUnits;
  const float up = top - bottom;
  if (up <= 0) return false;
  // As many columns as let the cells be drawn largest (the most of them when several let them keep their size); full
  // rows read better, so a grid with a short last row has to draw its cells 15 % larger to be chosen.
  constexpr float kShortRowWeight = 0.85f;
  const int cells = static_cast<int>(grid.cells.size());
  const auto rowsOf = [cells](int columns) { return (cells + columns - 1) / columns; };
  int columns = 0;
  float units = 0, best = 0;
  for (int c = grid.columns; c >= 1; --c) {
    const float width = static_cast<float>(c) * (grid.cell.x + grid.gap.x) - grid.gap.x;
    const float height = static_cast<float>(rowsOf(c)) * (grid.cell.y + grid.gap.y) - grid.gap.y;
    const float fit = std::min({1.0f, across / width, up / height});
    const float worth = cells % c == 0 ? fit : fit * kShortRowWeight;
    if (worth > best + 1e-4f) {
      best = worth;
      units = fit;
      columns = c;
    }
  }
  // Shown whole, the screen would be drawn no smaller.
  if (units < std::min(at.size.x / ref.x, at.size.y / ref.y)) return false;
  const int rows = rowsOf(columns);
  const Vec2 pitch{(grid.cell.x + grid.gap.x) * units, (grid.cell.y + grid.gap.y) * units};
  const Vec2 size{grid.cell.x * units, grid.cell.y * units};
  const float width = static_cast<float>(columns) * pitch.x - grid.gap.x * units;
  const float height = static_cast<float>(rows) * pitch.y - grid.gap.y * units;
  const float left = at.min.x + (at.size.x - width) / 2;
  const float gridTop = bottom + (up + height) / 2;
  for (int i = 0; i < cells; ++i) {
    const int row = i / columns;
    // The last row, when it is short, is centred under the others.
    const int inRow = std::min(columns, cells - row * columns);
    CanvasRect box;
    box.size = size;
    box.min = {left + static_cast<float>(columns - inRow) * pitch.x / 2 + static_cast<float>(i % columns) * pitch.x,
               gridTop - static_cast<float>(row) * pitch.y - size.y};
    box.units = units * at.units;
    box.innerMin = box.min;
    box.innerSize = box.size;
    for (const auto& [other, placed] : done)
      if (covers(box.min, box.size, placed.min, placed.size)) return false;
    done.emplace_back(grid.cells[static_cast<std::size_t>(i)], box);
  }
  return true;
}

CanvasLayout::CanvasRect CanvasLayout::parentOf(const RectTransform& rect) const {
  if (const RectTransform* above = rect.parentRect()) return canvasRectOf(*above);
  CanvasRect root;
  root.size = canvas_;
  root.innerSize = canvas_;
  root.screen = upright_;
  return root;
}

CanvasLayout::CanvasRect CanvasLayout::canvasRectOf(const RectTransform& rect) const {
  if (upright_ && isCard(rect.object()) && rect.parentRect() && isScreen(*rect.parentRect())) {
    // A card is drawn over its screen on a layer of its own: at the window's own scale, whatever the screen's.
    CanvasRect window;
    window.size = window.innerSize = canvas_;
    return pinned(rect, window);
  }
  const CanvasRect parent = parentOf(rect);
  if (!parent.screen) return anchored(rect, parent);
  if (isScreenSized(rect)) {
    CanvasRect out = parent;
    if (!arranged(outermostScreen(rect), out)) {
      // Shown whole: the reference layout scaled down to the screen's width, centred.
      const Vec2 ref = RectTransform::kReferenceCanvas;
      out.units = std::min(out.size.x / ref.x, out.size.y / ref.y);
      out.innerSize = {ref.x * out.units, ref.y * out.units};
      out.innerMin = {out.min.x + (out.size.x - out.innerSize.x) / 2, out.min.y + (out.size.y - out.innerSize.y) / 2};
      out.screen = false;
    }
    return out;
  }
  if (const RectTransform* screen = rect.parentRect())
    if (const Arrangement* placed = arranged(outermostScreen(*screen), parent))
      for (const auto& [element, box] : *placed)
        if (element == &rect) return box;
  return pinned(rect, parent);
}

ScreenRect CanvasLayout::toWindow(const CanvasRect& c) const {
  const float top = canvas_.y - (c.min.y + c.size.y);
  ScreenRect r{offsetX_ + c.min.x * scale_, offsetY_ + top * scale_, 0, 0};
  r.x1 = r.x0 + c.size.x * scale_;
  r.y1 = r.y0 + c.size.y * scale_;
  if (r.x1 < r.x0) std::swap(r.x0, r.x1);
  if (r.y1 < r.y0) std::swap(r.y0, r.y1);
  return r;
}

ScreenRect CanvasLayout::rectOf(const RectTransform& rect) const { return toWindow(canvasRectOf(rect)); }

float CanvasLayout::scaleOf(const RectTransform& rect) const { return scale_ * canvasRectOf(rect).units; }

ScreenRect CanvasLayout::onScreen(Vec2 centre, Vec2 size, Pin pin) const {
  const Vec2 ref = RectTransform::kReferenceCanvas;
  const Vec2 min{ref.x / 2 + centre.x - size.x / 2, ref.y / 2 + centre.y - size.y / 2};
  if (!upright_) return toWindow({min, size, 1, false, min, size});
  CanvasRect screen;
  screen.size = canvas_;
  screen.innerSize = canvas_;
  return toWindow(pinnedBox(min, size, screen, pin, min, size.y));
}

ScreenRect CanvasLayout::fillOf(const SceneObject& object) const {
  for (const SceneObject* o = object.parent(); o; o = o->parent())
    if (const auto* rect = o->getComponent<RectTransform>()) return rectOf(*rect);
  const Vec2 lo = toScreen({0, canvas_.y});
  const Vec2 hi = toScreen({canvas_.x, 0});
  return {lo.x, lo.y, hi.x, hi.y};
}

Vec2 CanvasLayout::toCanvas(float x, float y) const {
  return {(x - offsetX_) / scale_, canvas_.y - (y - offsetY_) / scale_};
}

Vec2 CanvasLayout::toScreen(Vec2 canvas) const {
  return {offsetX_ + canvas.x * scale_, offsetY_ + (canvas_.y - canvas.y) * scale_};
}

}  // namespace vm
