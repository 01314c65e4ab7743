#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/GddSheet.h"
#include "platform/core/Routine.h"
#include "platform/web/SpreadsheetFeed.h"

namespace vm {
class Engine;
}

namespace Quillop::Gdd {

/// A fetched worksheet feed: its worksheet entries and the way to read each one's cells.
struct WorksheetFeed {
  std::vector<vm::FeedWorksheet> entries;
  std::function<std::vector<vm::FeedCell>(const vm::FeedWorksheet&)> queryCells;
  vm::Log* log = nullptr;
  const vm::Locale* locale = nullptr;
};

/// A data asset filled from the published design spreadsheet.
class Worksheet {
 public:
  virtual ~Worksheet() = default;

  /// Identifier of the published spreadsheet (a build setting).
  std::string spreadsheetId;

  /// Builds a sheet from every worksheet entry, in feed order, then hands them
  /// to Parse(sheets). A worksheet title seen twice fails the whole parse (vm::FeedError).
  void Parse(const WorksheetFeed& feed);
  /// The sheets of every worksheet entry, by title; the first half of Parse(feed).
  static Sheets ReadSheets(const WorksheetFeed& feed);
  /// What the asset takes from the sheets; nothing here.
  virtual void Parse(const Sheets& sheets);
};

/// The sync of a data asset with the published spreadsheet.
class API {
 public:
  /// The application name the feed client gives the service.
  static constexpr const char* ServiceName = "GameDesignData";
  /// The worksheet feed's path on the feed host; {0} is the spreadsheet identifier.
  static constexpr const char* WorksheetQuery = "/feeds/worksheets/{0}/public/full";

  /// The worksheet feed's address for `spreadsheetId` on the feed host `feedBaseUrl`.
  static std::string WorksheetFeedUrl(const std::string& feedBaseUrl, const std::string& spreadsheetId);

  /// Fetches the spreadsheet named by `worksheet->spreadsheetId` from the engine's
  /// feed host and fills the asset, as a routine over the web worker: frames go on
  /// while the worksheet feed and then every worksheet's cells (all at once) arrive.
  /// The whole sync keeps to `online.sync_seconds` of wall-clock time and reads at
  /// most `online.sync_max_worksheets` worksheets: what arrives in time is used, and
  /// every worksheet left out (too many, too late, failed) is logged. A failure of
  /// the sync as a whole is logged ("Failed to sync with google data: ...") and the
  /// asset keeps what the failing step left. `*finished` is set when it ends.
  static vm::Routine Sync(vm::Engine& engine, std::shared_ptr<Worksheet> worksheet, std::shared_ptr<bool> finished);
};

/// Waits in a routine until the sync started with `finished` has ended.
struct WaitForSync : vm::WaitUntil {
  explicit WaitForSync(std::shared_ptr<bool> finished)
      : WaitUntil{[finished = std::move(finished)] { return *finished; }} {}
};

}  // namespace Quillop::Gdd
