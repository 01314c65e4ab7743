#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace vm {

/// A square grid over one floor of the level, on the planner's plane (x = world X,
/// y = world Z): which cells a car may stand on, and for each free cell how far the
/// nearest blocked cell is. Outside the grid counts as blocked.
class OccupancyGrid {
 public:
  OccupancyGrid() = default;
  /// `cols` x `rows` free cells of `cellSize` metres, the first cell's corner at (`originX`, `originY`).
  OccupancyGrid(double originX, double originY, double cellSize, int cols, int rows);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  double cellSize() const { return cellSize_; }
  double originX() const { return originX_; }
  double originY() const { return originY_; }

  bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
  bool blocked(int col, int row) const { return !inside(col, row) || blocked_[index(col, row)] != 0; }
  void setBlocked(int col, int row, bool blocked);
  /// A row's cells inside the grid, non-zero where blocked.
  const std::uint8_t* blockedRow(int row) const { return blocked_.data() + index(0, row); }
  /// Blocks or frees every cell.
  void setAllBlocked(bool blocked);

  /// The cell holding a point; may lie outside the grid.
  int colOf(double x) const { return static_cast<int>(std::floor(inCells(x - originX_))); }
  int rowOf(double y) const { return static_cast<int>(std::floor(inCells(y - originY_))); }
  double centerX(int col) const { return originX_ + (col + 0.5) * cellSize_; }
  double centerY(int row) const { return originY_ + (row + 0.5) * cellSize_; }

  /// Recomputes the clearance of every cell after cells were blocked or freed.
  void updateClearance();
  /// Metres from the point to the nearest blocked cell's centre (0 on or outside a blocked cell).
  double clearance(double x, double y) const { return cellClearance(colOf(x), rowOf(y)); }
  /// The same for a cell of the grid.
  double cellClearance(int col, int row) const { return blocked(col, row) ? 0.0 : clearance_[index(col, row)]; }

 private:
  /// Metres in cells. A cell a power of two metres wide is divided by exactly as its
  /// inverse multiplies (both only scale), and multiplying costs far less.
  double inCells(double metres) const { return perCell_ > 0 ? metres * perCell_ : metres / cellSize_; }
  std::size_t index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }

  double originX_ = 0, originY_ = 0, cellSize_ = 1;
  /// 1 / `cellSize_` where that is a power of two, else 0.
  double perCell_ = 1;
  int cols_ = 0, rows_ = 0;
  std::vector<std::uint8_t> blocked_;
  /// Metres to the nearest blocked cell, per cell.
  std::vector<float> clearance_;
};

}  // namespace vm
