#include "app/velmarsh/WindowedDrive.h"

#include <chrono>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "app/velmarsh/Wiring.h"
#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "render/GameWindow.h"

namespace vm {

namespace {

/// A line of standard input, or the mark of one too long to keep.
struct QueuedLine {
  std::string text;
  bool tooLong = false;
};

/// Lines of standard input, read on their own thread so the window stays live while no request comes.
struct LineQueue {
  std::mutex mutex;
  std::deque<QueuedLine> lines;
  bool ended = false;

  /// The next line, or none when nothing has arrived; `ended` once input is over and drained.
  std::optional<QueuedLine> take() {
    std::lock_guard lock(mutex);
    if (lines.empty()) return std::nullopt;
    QueuedLine line = std::move(lines.front());
    lines.pop_front();
    return line;
  }
  bool drained() {
    std::lock_guard lock(mutex);
    return ended && lines.empty();
  }
};

/// Time between redraws while waiting for a request.
constexpr std::chrono::milliseconds kIdle{15};

}  // namespace

int driveInWindow(GameWindow& window, Engine& engine) {
  DriveSession session(engine);
  registerGameOps(session);
  bool windowOpen = true;
  session.setFrameRunner([&] {
    windowOpen = window.pumpEvents() && windowOpen;
    window.frame(engine.frameTime());
  });
  session.addOp("screenshot", [&](const nlohmann::json& request) {
    const std::string path = requireString(request, "path");
    if (path.empty()) throw DriveError("'path' must not be empty");
    std::string error;
    if (!window.screenshot(path, error)) throw DriveError(error);
    return nlohmann::json{{"path", path}, {"width", window.window().width()}, {"height", window.window().height()}};
  });

  // Shared with the reader thread, which may outlive this call while it waits on input.
  auto queue = std::make_shared<LineQueue>();
  std::thread([queue] {
    std::string line;
    bool tooLong = false;
    while (readDriveLine(std::cin, line, tooLong)) {
      std::lock_guard lock(queue->mutex);
      queue->lines.push_back({std::move(line), tooLong});
    }
    std::lock_guard lock(queue->mutex);
    queue->ended = true;
  }).detach();

  while (!session.finished() && windowOpen && !queue->drained()) {
    if (std::optional<QueuedLine> line = queue->take()) {
      if (line->tooLong) {
        std::cout << tooLongLineReply() << '\n' << std::flush;
        continue;
      }
      if (line->text.find_first_not_of(" \t\r") == std::string::npos) continue;
      std::cout << session.handleLine(line->text) << '\n' << std::flush;
      continue;
    }
    windowOpen = window.pumpEvents();
    window.redraw();
    std::this_thread::sleep_for(kIdle);
  }
  return 0;
}

}  // namespace vm
