/*
 * Fetches a spreadsheet's feeds with blocking requests and hands the text to the feed parsers.
 * Callers first query the worksheets, then pass one of them to queryCells.
 */
#include "platform/web/SpreadsheetFeed.h"
#include "platform/web/WebClient.h"

namespace vm {

// The web client is held by reference and must outlive this object.
SpreadsheetFeedClient::SpreadsheetFeedClient(WebClient& web, std::string applicationName)
    : web_(web), applicationName_(std::move(applicationName)) {}

std::string SpreadsheetFeedClient::fetch(const std::string& url) const {
  WebResult result = web_.getTextNow(url, applicationName_ + " " + web_.config().userAgent);
  if (!result.ok()) throw FeedError(result.error);
  return std::move(result.text);
}

std::vector<FeedWorksheet> SpreadsheetFeedClient::queryWorksheets(const std::string& url) const {
  try {
    return parseWorksheetFeed(fetch(url), url);
  } catch (const FeedError& error) {
    // Fetch and parse failures both arrive here and are rethrown with the feed's address in front,
    // so the message says which feed failed.
    throw FeedError("worksheet feed " + url + ": " + error.what());
  }
}

std::vector<FeedCell> SpreadsheetFeedClient::queryCells(const FeedWorksheet& worksheet) const {
  try {
    return parseCellFeed(fetch(worksheet.cellsFeedUrl));
  } catch (const FeedError& error) {
    throw FeedError("cell feed of '" + worksheet.title + "' (" + worksheet.cellsFeedUrl + "): " + error.what());
  }
}

}  // namespace vm
