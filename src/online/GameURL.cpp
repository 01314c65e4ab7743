/*
 * Turns the promotion sheet into three parallel vectors, drops the game's own entry from them, and
 * serves one entry picked by index. Build content and a network sync both end in the same
 * Parse(sheets), so a list first filled from disk can be refilled later. GetRandomGame sets the
 * index that getTexture reads, so it runs first. The three vectors must keep equal length and
 * order, because that one index addresses all of them.
 */
#include "online/GameURL.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/web/WaitForRequest.h"

namespace vm {
namespace {

/// Every "{base}" in the cells replaced by `base`.
void fillBase(std::vector<FeedCell>& cells, const std::string& base) {
  for (FeedCell& cell : cells) {
    // The search resumes behind the inserted text, so a base that itself held "{base}" could not
    // loop forever. With base "abc", "{base}/x" becomes "abc/x" and the search goes on at 3.
    for (std::size_t at = cell.value.find("{base}"); at != std::string::npos; at = cell.value.find("{base}", at)) {
      cell.value.replace(at, 6, base);
      at += base.size();
    }
  }
}

}  // namespace

std::string GameURL::StoreLink(const std::string& storeBaseUrl) {
  // Trailing slashes go first so that the join has exactly one: "host//" gives
  // "host/store/apps/...". Parse compares this result with the sheet's links as exact text.
  std::string base = storeBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + appId;
}

std::shared_ptr<GameURL> GameURL::withBuildContent(Engine& engine, const std::filesystem::path& contentDir) {
  const OnlineSettings& online = engine.services().online;
  auto list = std::make_shared<GameURL>(StoreLink(online.storeBaseUrl));
  list->spreadsheetId = online.spreadsheetId;
  const std::filesystem::path file =
      contentDir / "spreadsheets" / online.spreadsheetId / (std::string(sheetName) + ".tsv");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine.log().warning("cross-promotion list: the build has no " + file.string() + "; the list starts empty");
    return list;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<FeedCell> cells = cellsFromTsv(text.str());
  // Must come before the parse: the own entry is recognised by its full link, which a cell still
  // holding "{base}" would not match.
  fillBase(cells, online.feedBaseUrl);
  Quillop::Gdd::WorksheetFeed feed;
  feed.entries = {FeedWorksheet{sheetName, file.string()}};
  // Captures the local cells by reference, which holds because the feed is used only inside this
  // call.
  feed.queryCells = [&](const FeedWorksheet&) { return cells; };
  feed.log = &engine.log();
  feed.locale = &engine.locale();
  // A sheet that cannot be read costs only a warning; the caller still gets a list, which a later
  // sync can fill.
  try {
    list->Parse(feed);
  } catch (const FeedError& error) {
    engine.log().warning("cross-promotion list: " + file.string() + ": " + error.what());
  }
  return list;
}

void GameURL::Parse(const Quillop::Gdd::Sheets& sheets) {
  gameName.clear();
  gameURL.clear();
  gameImageURL.clear();
  const auto sheet = sheets.find(sheetName);
  if (sheet == sheets.end()) throw FeedError(std::string("the spreadsheet has no sheet titled '") + sheetName + "'");
  // A row without a name joins the group above it, and only the group's first row is read here, so
  // each named row gives one entry.
  for (const Quillop::Gdd::Category& game : sheet->second.GetCategories("Game Name")) {
    gameName.push_back(game.ParseString("Game Name"));
    gameURL.push_back(game.ParseString("Game URL"));
    gameImageURL.push_back(game.ParseString("Poster URL"));
  }
  const auto own = std::find(gameURL.begin(), gameURL.end(), ownStoreLink_);
  if (own != gameURL.end() && !ownStoreLink_.empty()) {
    // The index is taken before any erase, since erasing from gameURL invalidates the iterator. An
    // empty own link removes nothing, so entries without a link stay.
    const auto index = own - gameURL.begin();
    gameName.erase(gameName.begin() + index);
    gameURL.erase(own);
    gameImageURL.erase(gameImageURL.begin() + index);
  }
  // Reached only on success: when the sheet is missing, the vectors are already empty but the
  // revision stays as it was.
  ++revision;
}

void GameURL::GetRandomGame(Engine& engine) {
  // Dropped before the new pick, so that an earlier poster never stands beside another game's
  // name.
  randomTexture.reset();
  if (gameURL.empty()) {
    randomNumber = 0;
    randomGameUrl.clear();
    randomGameName.clear();
    return;
  }
  randomNumber = engine.randomRange(0, static_cast<int>(gameURL.size()));
  randomGameUrl = gameURL[static_cast<std::size_t>(randomNumber)];
  randomGameName = gameName[static_cast<std::size_t>(randomNumber)];
}

Routine GameURL::getTexture(Engine& engine) {
  // Holds the list while the download runs, when the list is shared (as the analytics front holds it).
  const std::shared_ptr<GameURL> keep = weak_from_this().lock();
  // The index is checked again because a Parse after the pick may have shortened the list. On an
  // empty list, 0 >= 0 ends the routine here.
  if (randomNumber < 0 || static_cast<std::size_t>(randomNumber) >= gameImageURL.size()) co_return;
  auto request = engine.services().web->getPicture(gameImageURL[static_cast<std::size_t>(randomNumber)]);
  co_await WaitForRequest{request};
  if (request->result() == WebResultKind::Success && request->picture()) {
    randomTexture = request->picture();
  } else {
    engine.log().warning("error:" + request->error());
  }
}

}  // namespace vm
