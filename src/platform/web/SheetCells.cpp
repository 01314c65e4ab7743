/*
 * Names cells from their row and column numbers and splits tab-separated text into numbered,
 * non-empty cells.
 */
#include "platform/web/SpreadsheetFeed.h"

namespace vm {

std::string cellTitle(int row, int column) {
  std::string letters;
  // Letters run from 1 to 26 with no zero, hence the c - 1. For column 28, 27 % 26 = 1 gives B,
  // then c = 27 / 26 = 1 puts A in front: "AB".
  for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

std::vector<FeedCell> cellsFromTsv(std::string_view text) {
  std::vector<FeedCell> cells;
  int row = 1;
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int column = 1;
    std::size_t cellStart = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', cellStart);
      const std::string_view value = line.substr(cellStart, tab == std::string_view::npos ? tab : tab - cellStart);
      // An empty cell is left out but still counts as a column, so a value after two leading tabs
      // is in column 3.
      if (!value.empty()) cells.push_back(FeedCell{row, column, std::string(value), cellTitle(row, column)});
      if (tab == std::string_view::npos) break;
      cellStart = tab + 1;
      ++column;
    }
    lineStart = lineEnd + 1;
    // Blank lines count too, so later rows keep their numbers.
    ++row;
  }
  return cells;
}

}  // namespace vm
