#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/web/SpreadsheetFeed.h"

namespace vm {
class Locale;
class Log;
}  // namespace vm

namespace Quillop::Gdd {

class Sheet;

/// A column name as compared: lower case, every blank (U+0020) removed.
std::string NormaliseColumnName(const std::string& name);

/// A view of one data row of a sheet, with typed readers of its cells by column name.
class Row {
 public:
  Row(const Sheet& sheet, int row) : sheet(&sheet), row(row) {}

  const Sheet* sheet;
  /// 0-based index of the data row.
  int row;

  /// The cell's text; "" when absent.
  std::string ParseString(const std::string& column) const;
  /// The cell as a decimal integer (blanks around and a sign allowed); `defaultValue` when absent or not one.
  std::int32_t ParseInt(const std::string& column, std::int32_t defaultValue) const;
  /// The cell as a decimal number by the locale (its decimal point, group separators, an exponent).
  float ParseFloat(const std::string& column, float defaultValue) const;
  /// True for "true", "yes", "y" or "1" in any case with white space around; false otherwise or when absent.
  bool ParseBool(const std::string& column) const;
  /// The cell with its blanks removed, split at any of `separators` (empty pieces kept), each piece converted.
  template <class T>
  std::vector<T> ParseSequence(const std::string& column, const std::function<T(const std::string&)>& convert,
                               const std::set<char>& separators) const {
    std::vector<T> values;
    for (const std::string& piece : SequencePieces(column, separators)) values.push_back(convert(piece));
    return values;
  }
  /// The same with the single separator ",".
  template <class T>
  std::vector<T> ParseSequence(const std::string& column, const std::function<T(const std::string&)>& convert) const {
    return ParseSequence<T>(column, convert, {','});
  }

 private:
  std::vector<std::string> SequencePieces(const std::string& column, const std::set<char>& separators) const;
};

/// The first row of a group of rows that share a key, with every row of the group.
class Category : public Row {
 public:
  explicit Category(const Row& first) : Row(first), rows{first} {}

  /// The group's rows, the first one included.
  std::vector<Row> rows;

  auto begin() const { return rows.begin(); }
  auto end() const { return rows.end(); }
};

/// The cells of a sheet's used area: data rows by columns, each present or absent.
class CellTable {
 public:
  CellTable() = default;
  CellTable(int rows, int columns) : rows_(rows), columns_(columns) {}
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  /// The cell's text, or absent when the worksheet left it empty or it lies outside the area.
  std::optional<std::string> at(int row, int column) const;
  void set(int row, int column, std::string value) { cells_[{row, column}] = std::move(value); }

 private:
  // Kept sparse: a published sheet may hold a few cells far apart, and the
  // table must not grow with the area they span.
  int rows_ = 0;
  int columns_ = 0;
  std::map<std::pair<int, int>, std::string> cells_;
};

/// One worksheet as a table of text cells with named columns. The header row is
/// the topmost row holding a cell; column 0 is the leftmost column holding one.
class Sheet {
 public:
  /// Builds the sheet from its non-empty cells (as a cell feed lists them).
  /// Throws vm::FeedError for a worksheet without a single cell.
  Sheet(std::string title, const std::vector<vm::FeedCell>& feedCells, vm::Log& log, const vm::Locale& locale);
  Sheet(const Sheet&) = delete;  // rows point at their sheet
  Sheet& operator=(const Sheet&) = delete;

  std::string title;
  /// Normalised column name to 0-based column index.
  std::map<std::string, int> header;
  CellTable cells;
  /// Per data row: at least one cell holds a non-empty text.
  std::vector<bool> validRows;
  /// The valid data rows, in order.
  std::vector<Row> rows;

  const std::string& Title() const { return title; }
  /// The cell at the data row under the column, or absent; a missing column warns each time.
  std::optional<std::string> GetCell(int row, const std::string& columnName) const;
  /// The rows in groups, each starting at a row whose `column` is not empty.
  std::vector<Category> GetCategories(const std::string& column) const;
  /// Writes "[title] text" as a debug warning.
  void Warning(const std::string& text) const;

  auto begin() const { return rows.begin(); }
  auto end() const { return rows.end(); }
  const vm::Locale& locale() const { return *locale_; }

 private:
  vm::Log* log_;
  const vm::Locale* locale_;
};

/// Sheets by worksheet title.
using Sheets = std::map<std::string, Sheet>;

}  // namespace Quillop::Gdd
