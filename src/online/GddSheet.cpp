/*
 * Turns a flat list of positioned cells into a table with named columns and reads typed values
 * from it. The Sheet constructor finds the used area, takes its top row as header and makes a Row
 * for each data row holding text. The Row readers all go through GetCell, which finds the column
 * by normalised name. Rows and categories point back at their sheet, so it must stay at its
 * address and outlive them.
 */
#include "online/GddSheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/FloatChars.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"

namespace Quillop::Gdd {
namespace {

std::string lower(std::string text) {
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // bytes above 127 can be in a char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  // base() turns the reverse iterator into the position just after the last non-space. In an
  // all-blank text first is the end and last the beginning, so the result is empty.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::string NormaliseColumnName(const std::string& name) {
  // "Game Name" and "gamename" both become "gamename". Only the blank is removed; tabs and other
  // white space stay and make names differ.
  std::string normal = lower(name);
  normal.erase(std::remove(normal.begin(), normal.end(), ' '), normal.end());
  return normal;
}

// --- Sheet -----------------------------------------------------------------

std::optional<std::string> CellTable::at(int row, int column) const {
  const auto it = cells_.find({row, column});
  if (it == cells_.end()) return std::nullopt;
  return it->second;
}

Sheet::Sheet(std::string sheetTitle, const std::vector<vm::FeedCell>& feedCells, vm::Log& log, const vm::Locale& locale)
    : title(std::move(sheetTitle)), log_(&log), locale_(&locale) {
  if (feedCells.empty()) throw vm::FeedError("the worksheet '" + title + "' has no cells, so it has no table");
  // The minimums start high and the maximums low so that the first cell sets them. Cells in rows 3
  // to 5 and columns 2 to 4 give 5 - 3 = 2 data rows and 4 - 2 + 1 = 3 columns.
  int minRow = INT_MAX, minColumn = INT_MAX, maxRow = 0, maxColumn = 0;
  for (const vm::FeedCell& cell : feedCells) {
    minRow = std::min(minRow, cell.row);
    minColumn = std::min(minColumn, cell.column);
    maxRow = std::max(maxRow, cell.row);
    maxColumn = std::max(maxColumn, cell.column);
  }
  cells = CellTable(maxRow - minRow, maxColumn - minColumn + 1);
  validRows.assign(static_cast<std::size_t>(maxRow - minRow), false);
  for (const vm::FeedCell& cell : feedCells) {
    const int r = cell.row - minRow;
    const int c = cell.column - minColumn;
    // The top row only names columns. An empty or repeated name is warned about and skipped, so
    // the first column listed under a name keeps it; the cells below a skipped one are still
    // stored but cannot be reached by name.
    if (r == 0) {
      const std::string name = NormaliseColumnName(cell.value);
      if (name.empty()) {
        Warning("Empty column name: " + cell.title);
      } else if (header.count(name) != 0) {
        Warning("Duplicate column name: " + cell.title);
      } else {
        header.emplace(name, c);
      }
      continue;
    }
    // Data rows count from the row below the header: with minRow 3, a cell in row 4 has r = 1 and
    // lands in data row 0.
    cells.set(r - 1, c, cell.value);
    if (!cell.value.empty()) validRows[static_cast<std::size_t>(r - 1)] = true;
  }
  for (std::size_t r = 0; r < validRows.size(); ++r) {
    // The row keeps its index in the table, not its place in the vector: if data rows 0 and 2 hold
    // text, rows[1].row is 2.
    if (validRows[r]) rows.emplace_back(*this, static_cast<int>(r));
  }
}

void Sheet::Warning(const std::string& text) const { log_->warning("[" + title + "] " + text); }

std::optional<std::string> Sheet::GetCell(int row, const std::string& columnName) const {
  const std::string name = NormaliseColumnName(columnName);
  const auto it = header.find(name);
  if (it == header.end()) {
    Warning("No column " + name);
    return std::nullopt;
  }
  return cells.at(row, it->second);
}

std::vector<Category> Sheet::GetCategories(const std::string& column) const {
  std::vector<Category> groups;
  std::optional<Category> open;
  for (const Row& row : rows) {
    // Keys "A", "", "B" give the groups A with two rows and B with one. Rows before the first key
    // belong to no group and are dropped; a missing column reads as empty in each row, so there
    // are no groups.
    if (!row.ParseString(column).empty()) {
      // The finished group is moved out and the optional refilled at once, so the moved-from value
      // is never read.
      if (open) groups.push_back(std::move(*open));
      open.emplace(row);
    } else if (open) {
      open->rows.push_back(row);
    }
  }
  if (open) groups.push_back(std::move(*open));
  return groups;
}

// --- Row readers -------------------------------------------------------------

std::string Row::ParseString(const std::string& column) const { return sheet->GetCell(row, column).value_or(""); }

std::int32_t Row::ParseInt(const std::string& column, std::int32_t defaultValue) const {
  const std::optional<std::string> cell = sheet->GetCell(row, column);
  if (!cell) return defaultValue;
  std::string text = trim(*cell);
  // std::from_chars accepts a minus but no plus, so a leading plus is removed.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed and fit 32 bits: "12a" and "3000000000" both give the default.
  return ec == std::errc() && ptr == end && !text.empty() ? value : defaultValue;
}

float Row::ParseFloat(const std::string& column, float defaultValue) const {
  const std::optional<std::string> cell = sheet->GetCell(row, column);
  if (!cell) return defaultValue;
  const char decimal = sheet->locale().decimalPoint();
  // The locale names only its decimal point; its group separator is the other of "," and ".".
  const char group = decimal == ',' ? '.' : ',';
  std::string text;
  // With a decimal comma, "1.234,5" loses its "." and turns "," into ".", giving 1234.5. Group
  // separators are dropped wherever they stand, so group sizes are not checked.
  for (char c : trim(*cell)) {
    if (c == group) continue;
    text += c == decimal ? '.' : c;
  }
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  // Refuses spellings such as "inf" and "nan", which a float parser may accept, along with blanks
  // inside the number.
  if (text.find_first_not_of("0123456789.eE+-") != std::string::npos) return defaultValue;
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = vm::floatFromChars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value) ? value : defaultValue;
}

bool Row::ParseBool(const std::string& column) const {
  const std::optional<std::string> cell = sheet->GetCell(row, column);
  if (!cell) return false;
  const std::string text = lower(trim(*cell));
  return text == "true" || text == "yes" || text == "y" || text == "1";
}

std::vector<std::string> Row::SequencePieces(const std::string& column, const std::set<char>& separators) const {
  const std::optional<std::string> cell = sheet->GetCell(row, column);
  if (!cell) return {};
  std::string text = *cell;
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (separators.empty()) return {text};
  // Starts with one piece, so a present but empty cell gives one empty piece, while an absent cell
  // gives none. "a, b,,c" split at "," gives "a", "b", "" and "c".
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (separators.count(c) != 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

}  // namespace Quillop::Gdd
