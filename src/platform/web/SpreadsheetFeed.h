#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

class WebClient;

/// One non-empty cell of a worksheet's cell feed.
struct FeedCell {
  /// 1-based row and column numbers.
  int row = 0;
  int column = 0;
  /// The cell's text.
  std::string value;
  /// The cell's name, such as "C3".
  std::string title;
};

/// One worksheet entry of a spreadsheet's worksheet feed.
struct FeedWorksheet {
  std::string title;
  /// Address of the worksheet's cell feed.
  std::string cellsFeedUrl;
};

/// Largest row and column numbers a cell may carry (a published spreadsheet's own limits).
inline constexpr int kMaxFeedRow = 10'000'000;
inline constexpr int kMaxFeedColumn = 18'278;

/// A feed that could not be fetched or read. `what()` says which feed and why.
class FeedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The worksheet entries of a worksheet feed (Atom XML), in feed order. A
/// cells-feed link relative to the feed is resolved against `feedUrl`.
/// Throws FeedError for text that is not such a feed.
std::vector<FeedWorksheet> parseWorksheetFeed(std::string_view xml, const std::string& feedUrl);

/// The cells of a cell feed (Atom XML), in feed order. Throws FeedError for text
/// that is not such a feed or a cell without a usable row and column.
std::vector<FeedCell> parseCellFeed(std::string_view xml);

/// A worksheet feed listing `worksheets`, as the spreadsheet service writes it.
std::string writeWorksheetFeed(const std::string& feedUrl, const std::vector<FeedWorksheet>& worksheets);
/// A cell feed of `cells`.
std::string writeCellFeed(const std::string& feedUrl, const std::string& title, const std::vector<FeedCell>& cells);

/// The cell's name from its 1-based row and column: 1, 1 is "A1"; 3, 28 is "AB3".
std::string cellTitle(int row, int column);

/// The non-empty cells of tab-separated text (one line a row, tabs between
/// cells, no quoting), numbered from row 1 and column 1.
std::vector<FeedCell> cellsFromTsv(std::string_view text);

/// Reads a published spreadsheet's feeds through the web client, one request
/// after another on the calling thread.
class SpreadsheetFeedClient {
 public:
  /// `applicationName` names the client to the service (sent with each request).
  SpreadsheetFeedClient(WebClient& web, std::string applicationName);

  /// The worksheet feed at `url`. Throws FeedError.
  std::vector<FeedWorksheet> queryWorksheets(const std::string& url) const;
  /// The cells of one worksheet. Throws FeedError.
  std::vector<FeedCell> queryCells(const FeedWorksheet& worksheet) const;

 private:
  std::string fetch(const std::string& url) const;

  WebClient& web_;
  std::string applicationName_;
};

}  // namespace vm
