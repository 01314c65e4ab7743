#include "online/GddApi.h"

#include <exception>

#include "platform/core/Engine.h"

namespace Quillop::Gdd {

void Worksheet::Parse(const WorksheetFeed& feed) { Parse(ReadSheets(feed)); }

Sheets Worksheet::ReadSheets(const WorksheetFeed& feed) {
  Sheets sheets;
  for (const vm::FeedWorksheet& entry : feed.entries) {
    if (sheets.count(entry.title) != 0) {
      throw vm::FeedError("two worksheets are titled '" + entry.title + "'");
    }
    sheets.try_emplace(entry.title, entry.title, feed.queryCells(entry), *feed.log, *feed.locale);
  }
  return sheets;
}

void Worksheet::Parse(const Sheets&) {}

std::string API::WorksheetFeedUrl(const std::string& feedBaseUrl, const std::string& spreadsheetId) {
  std::string path = WorksheetQuery;
  path.replace(path.find("{0}"), 3, spreadsheetId);
  std::string base = feedBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

void API::Sync(vm::Engine& engine, Worksheet& worksheet) {
  // Which step failed, for the trace part of the failure text.
  std::string step = "building the worksheet-feed address";
  try {
    const vm::SpreadsheetFeedClient client(*engine.services().web, ServiceName);
    const std::string url = WorksheetFeedUrl(engine.services().online.feedBaseUrl, worksheet.spreadsheetId);
    step = "querying the worksheet feed " + url;
    WorksheetFeed feed;
    feed.entries = client.queryWorksheets(url);
    feed.queryCells = [&](const vm::FeedWorksheet& entry) {
      step = "reading the worksheet '" + entry.title + "'";
      return client.queryCells(entry);
    };
    feed.log = &engine.log();
    feed.locale = &engine.locale();
    if (feed.entries.empty()) {
      throw vm::FeedError("Please check if spreadsheet is published to web and its ID is OK");
    }
    const Sheets sheets = Worksheet::ReadSheets(feed);
    step = "parsing the sheets into the asset";
    worksheet.Parse(sheets);
  } catch (const vm::FeedError& error) {
    engine.log().log(std::string("Failed to sync with google data: FeedError: ") + error.what() + "\n  while " + step);
  } catch (const std::exception& error) {
    engine.log().log(std::string("Failed to sync with google data: exception: ") + error.what() + "\n  while " +
                     step);
  } catch (...) {
    engine.log().log("Failed to sync with google data: an unknown failure\n  while " + step);
  }
}

}  // namespace Quillop::Gdd
