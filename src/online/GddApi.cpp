/*
 * Fetches a published spreadsheet and fills a Worksheet asset from it. Sync asks for the worksheet
 * feed, then for the cells of its worksheets, builds Sheets from what arrived, and hands them to
 * the asset's virtual Parse. One deadline, fixed at the start, covers both waits, so a slow first
 * answer leaves less time for the second. Losing one worksheet's cells costs that worksheet, while
 * an error in the feed, in building the sheets or in the asset's Parse ends the sync with a log
 * entry.
 */
#include "online/GddApi.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"

namespace Quillop::Gdd {

// The sheets are complete before the virtual Parse runs, so an error while reading them leaves the
// asset untouched.
void Worksheet::Parse(const WorksheetFeed& feed) { Parse(ReadSheets(feed)); }

Sheets Worksheet::ReadSheets(const WorksheetFeed& feed) {
  Sheets sheets;
  for (const vm::FeedWorksheet& entry : feed.entries) {
    // Checked by hand because try_emplace would silently keep the first sheet of that title.
    if (sheets.count(entry.title) != 0) {
      throw vm::FeedError("two worksheets are titled '" + entry.title + "'");
    }
    // Built in place inside the map node: a Sheet cannot be copied, and its rows hold its address.
    // The log and locale pointers are dereferenced here, so both must be set.
    sheets.try_emplace(entry.title, entry.title, feed.queryCells(entry), *feed.log, *feed.locale);
  }
  return sheets;
}

void Worksheet::Parse(const Sheets&) {}

std::string API::WorksheetFeedUrl(const std::string& feedBaseUrl, const std::string& spreadsheetId) {
  std::string path = WorksheetQuery;
  // Replaces the three characters "{0}": with the identifier "abc" the path reads
  // "/feeds/worksheets/abc/public/full".
  path.replace(path.find("{0}"), 3, spreadsheetId);
  std::string base = feedBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

namespace {

using Clock = std::chrono::steady_clock;

void logFailure(vm::Engine& engine, const std::string& kind, const std::string& what, const std::string& step) {
  engine.log().log("Failed to sync with google data: " + kind + what + "\n  while " + step);
}

/// Waits until `request` has ended or `deadline` has passed.
vm::WaitUntil doneOrPast(std::shared_ptr<vm::WebRequest> request, Clock::time_point deadline) {
  // The predicate owns a share of the request, so the request lives as long as the wait does.
  return vm::WaitUntil{
      [request = std::move(request), deadline] { return request->done() || Clock::now() >= deadline; }};
}

/// Waits until every one of `requests` has ended or `deadline` has passed.
vm::WaitUntil allDoneOrPast(const std::vector<std::shared_ptr<vm::WebRequest>>& requests, Clock::time_point deadline) {
  // Holds the vector by reference, so the caller must keep it alive and unchanged until the wait
  // ends. An empty vector counts as done at once.
  return vm::WaitUntil{[&requests, deadline] {
    return Clock::now() >= deadline ||
           std::all_of(requests.begin(), requests.end(), [](const auto& request) { return request->done(); });
  }};
}

/// The text of a finished request, or a FeedError naming the feed and why it failed.
std::string bodyOf(const vm::WebRequest& request, const std::string& feed) {
  if (request.result() != vm::WebResultKind::Success) throw vm::FeedError(feed + ": " + request.error());
  return request.text();
}

}  // namespace

// The worksheet and the flag are taken by value so that the suspended routine keeps them alive;
// the engine is only referenced and must outlive it.
vm::Routine API::Sync(vm::Engine& engine, std::shared_ptr<Worksheet> worksheet, std::shared_ptr<bool> finished) {
  const vm::OnlineSettings& online = engine.services().online;
  vm::WebClient& web = *engine.services().web;
  // A steady clock keeps the limit right when the system time is changed. The fractional seconds
  // are converted to whole clock ticks.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(online.syncSeconds));
  const std::string userAgent = std::string(ServiceName) + " " + web.config().userAgent;
  const std::string url = WorksheetFeedUrl(online.feedBaseUrl, worksheet->spreadsheetId);
  // Names the stage under way for the failure log, so it is updated before each later stage
  // begins.
  std::string step = "querying the worksheet feed " + url;

  const std::shared_ptr<vm::WebRequest> feedRequest = web.getText(url, userAgent);
  co_await doneOrPast(feedRequest, deadline);
  std::vector<vm::FeedWorksheet> entries;
  try {
    // The wait ends for either reason, so done() tells an answer from a timeout. An answer seen
    // only after the deadline still counts.
    if (!feedRequest->done())
      throw vm::FeedError("worksheet feed " + url + ": no answer within online.sync_seconds (" +
                          engine.locale().formatFloat(static_cast<float>(online.syncSeconds)) + " s)");
    entries = vm::parseWorksheetFeed(bodyOf(*feedRequest, "worksheet feed " + url), url);
    if (entries.empty()) throw vm::FeedError("Please check if spreadsheet is published to web and its ID is OK");
  } catch (const vm::FeedError& error) {
    logFailure(engine, "FeedError: ", error.what(), step);
    *finished = true;
    co_return;
  }
  const auto most = static_cast<std::size_t>(online.syncMaxWorksheets);
  if (entries.size() > most) {
    std::string leftOut;
    // With 5 worksheets and a limit of 3, the entries at 2 + 1 = 3 and 4 are named in the warning,
    // and the first three in feed order stay.
    for (std::size_t i = most; i < entries.size(); ++i)
      leftOut += (leftOut.empty() ? "'" : ", '") + entries[i].title + "'";
    engine.log().warning("spreadsheet sync: " + std::to_string(entries.size()) + " worksheets, more than the " +
                         std::to_string(most) + " of online.sync_max_worksheets; left out " + leftOut);
    entries.resize(most);
  }

  // Every worksheet's cells at once: the slowest one, not their sum, bounds the wait.
  std::vector<std::shared_ptr<vm::WebRequest>> cellRequests;
  for (const vm::FeedWorksheet& entry : entries) cellRequests.push_back(web.getText(entry.cellsFeedUrl, userAgent));
  co_await allDoneOrPast(cellRequests, deadline);

  const std::vector<vm::FeedCell> noCells;
  WorksheetFeed feed;
  std::map<std::string, std::vector<vm::FeedCell>> arrived;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const vm::FeedWorksheet& entry = entries[i];
    const std::string feedName = "cell feed of '" + entry.title + "' (" + entry.cellsFeedUrl + ")";
    try {
      if (!cellRequests[i]->done()) throw vm::FeedError(feedName + ": no answer within online.sync_seconds");
      // The entry is added only after its cells have parsed, so feed.entries names only worksheets
      // with cells in the map. Two entries with the same title would share one slot here, but
      // ReadSheets then rejects the repeated title.
      arrived[entry.title] = vm::parseCellFeed(bodyOf(*cellRequests[i], feedName));
      feed.entries.push_back(entry);
    } catch (const vm::FeedError& error) {
      engine.log().warning(std::string("spreadsheet sync: left out a worksheet: ") + error.what());
    }
  }
  cellRequests.clear();
  // Refers to locals of this routine, so the feed must not be kept beyond it.
  feed.queryCells = [&](const vm::FeedWorksheet& entry) -> std::vector<vm::FeedCell> {
    const auto it = arrived.find(entry.title);
    return it != arrived.end() ? it->second : noCells;
  };
  feed.log = &engine.log();
  feed.locale = &engine.locale();
  try {
    step = "reading the worksheets";
    // Read into a local first: a repeated title or a worksheet without cells throws here, before
    // the asset changes. A throw from the asset's own Parse can leave it partly filled.
    const Sheets sheets = Worksheet::ReadSheets(feed);
    step = "parsing the sheets into the asset";
    worksheet->Parse(sheets);
  } catch (const vm::FeedError& error) {
    logFailure(engine, "FeedError: ", error.what(), step);
  } catch (const std::exception& error) {
    // Other standard exceptions are caught too, so that a failing Parse still lets the finished
    // flag be set for whoever waits on it.
    logFailure(engine, "exception: ", error.what(), step);
  }
  *finished = true;
}

}  // namespace Quillop::Gdd
