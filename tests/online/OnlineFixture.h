#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "online/GddApi.h"
#include "online/GddSheet.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/program/Program.h"
#include "platform/ui/Text.h"
#include "platform/web/SpreadsheetFeed.h"
#include "support/LocalServer.h"

namespace vm::test {

/// The spreadsheet id the feed server answers to.
inline constexpr const char* kSheetId = "test-sheet_01";

/// Worksheets as (title, tab-separated content).
using Worksheets = std::vector<std::pair<std::string, std::string>>;

/// Adds the worksheet feed of `kSheetId` and one cell feed per worksheet to `server`.
inline void serveSpreadsheet(LocalServer& server, Worksheets worksheets) {
  auto shared = std::make_shared<Worksheets>(std::move(worksheets));
  server.routes().Get("/feeds/worksheets/" + std::string(kSheetId) + "/public/full",
                      [&server, shared](const httplib::Request& req, httplib::Response& res) {
                        std::vector<FeedWorksheet> entries;
                        for (std::size_t i = 0; i < shared->size(); ++i) {
                          entries.push_back({(*shared)[i].first, server.base() + "/feeds/cells/" + kSheetId + "/" +
                                                                     std::to_string(i) + "/public/full"});
                        }
                        res.set_content(writeWorksheetFeed(server.base() + req.path, entries), "application/atom+xml");
                      });
  server.routes().Get(R"(/feeds/cells/[^/]+/(\d+)/public/full)",
                      [shared](const httplib::Request& req, httplib::Response& res) {
                        const std::size_t index = std::stoul(req.matches[1]);
                        if (index >= shared->size()) {
                          res.status = 404;
                          return;
                        }
                        const auto& [title, tsv] = (*shared)[index];
                        res.set_content(writeCellFeed(req.path, title, cellsFromTsv(tsv)), "application/atom+xml");
                      });
}

/// An engine whose online settings point at `feedBase`, with its log captured.
struct OnlineEngine {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<Engine> engine;

  explicit OnlineEngine(const std::string& feedBase, WebClientConfig web = {}) {
    EngineConfig config;
    config.services.web = std::make_unique<WebClient>(std::move(web));
    config.services.online.feedBaseUrl = feedBase;
    config.services.online.spreadsheetId = kSheetId;
    config.services.online.storeBaseUrl = "https://store.test";
    engine = std::make_unique<Program>(std::move(config));
    engine->log().addSink(log);
  }
  Engine& operator*() { return *engine; }
  Engine* operator->() { return engine.get(); }

  /// The texts of the captured lines of `level`.
  std::vector<std::string> lines(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : log->lines())
      if (line.level == level) texts.push_back(line.text);
    return texts;
  }
};

/// Runs the spreadsheet sync of `worksheet` on `engine` as the start-up does, frame after
/// frame until it ends (at most 20 s of polling); returns the frames it took.
inline int syncNow(Engine& engine, std::shared_ptr<Quillop::Gdd::Worksheet> worksheet) {
  Text* host = nullptr;
  engine.registerScene("SyncHost", [&host](Scene& scene) { host = &scene.createObject("host").addComponent<Text>(); });
  engine.loadScene("SyncHost");
  engine.tick();
  auto finished = std::make_shared<bool>(false);
  host->startRoutine("sheetSync", Quillop::Gdd::API::Sync(engine, std::move(worksheet), finished));
  int frames = 0;
  for (; frames < 4000 && !*finished; ++frames) {
    engine.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return frames;
}

/// A sheet built straight from tab-separated content, logging to `log`.
inline std::unique_ptr<Quillop::Gdd::Sheet> sheetFromTsv(const std::string& title, const std::string& tsv, Log& log,
                                                         const Locale& locale) {
  return std::make_unique<Quillop::Gdd::Sheet>(title, cellsFromTsv(tsv), log, locale);
}

}  // namespace vm::test
