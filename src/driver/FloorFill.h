#pragma once

#include <cmath>
#include <deque>

#include "driver/FloorMap.h"

namespace vm {

/// Ground a floor survey has reached: a cell, the map's layer that holds it, its height,
/// and what the survey's steps know of it (`mark`, theirs to use; -1 when nothing).
struct FloorNode {
  int col = 0, row = 0, layer = 0;
  double height = 0;
  int mark = -1;
};

/// The flood fill of a floor survey over the cells of `shape` (those of `map`), from
/// `start` (already on `map`) outwards: ground
/// reached within a step goes on the map unless some layer holds it already (within
/// `same` metres), on the layer it was reached from where that layer is free there,
/// else on the first free layer, else on a new one, up to `maxLayers`. `steps` answers
/// for each node and direction (0 +x, 1 -x, 2 +z, 3 -z) to a cell inside the map:
///   bool ground(const FloorNode& at, int direction, int col, int row, double& height, int& mark)
///     the ground within a step of the node's in that cell, if any, and its mark;
///   bool blocked(const FloorNode& at, int direction, int col, int row, double height)
///     something solid stands between the node and that ground;
///   void reached(const FloorNode& node)
///     the node's ground went on the map (the start's too);
/// and, when `steps.asksKnownWays()`, `blocked` is asked for ground already on the map too.
template <class Steps>
void fillFloor(FloorMap& map, const OccupancyGrid& shape, const FloorNode& start, double same, int maxLayers,
               Steps& steps) {
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const bool knownWays = steps.asksKnownWays();
  std::deque<FloorNode> frontier{start};
  steps.reached(start);
  while (!frontier.empty()) {
    const FloorNode at = frontier.front();
    frontier.pop_front();
    for (int direction = 0; direction < 4; ++direction) {
      const int nc = at.col + kSteps[direction][0], nr = at.row + kSteps[direction][1];
      if (!shape.inside(nc, nr)) continue;
      double height = 0;
      int mark = -1;
      if (!steps.ground(at, direction, nc, nr, height, mark)) continue;
      // Known ground: nothing new. A layer already holding other ground here sends this ground to another layer.
      int layer = -1;
      bool known = false;
      for (int l = 0; l < map.layers() && !known; ++l) {
        const auto held = map.ownHeight(l, nc, nr);
        if (held && std::abs(*held - height) <= same) known = true;
        if (!held && (layer < 0 || l == at.layer)) layer = l;
      }
      if (known && !knownWays) continue;
      if (steps.blocked(at, direction, nc, nr, height) || known) continue;
      if (layer < 0) {
        if (map.layers() >= maxLayers) continue;
        layer = map.addLayer();
      }
      map.setOwnHeight(layer, nc, nr, height);
      frontier.push_back({nc, nr, layer, height, mark});
      steps.reached(frontier.back());
    }
  }
}

}  // namespace vm
