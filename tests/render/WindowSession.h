#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vm::test {

/// The windowed game answering the automation protocol (`velmarsh --drive`
/// without `--headless`), started on the test's display with its own saved
/// state. Requests go one at a time; each waits for its reply.
class WindowSession {
 public:
  /// `options` are further command-line options of the game (`--set NAME=VALUE`).
  WindowSession(const std::filesystem::path& prefs, const std::string& scene,
                const std::vector<std::string>& options = {});
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  /// Sends one request and returns its reply; fails the test on an error reply.
  nlohmann::json send(const nlohmann::json& request);
  /// Ends the session ("quit", then the end of input) and returns the game's exit status
  /// (-1 when it had to be killed); the sanitizer builds report leaks and errors through it.
  int close();
  /// The last lines the game wrote to its standard error (its debug log, a sanitizer's report).
  std::string logTail() const;
  /// The X window id of the game's window, for xdotool.
  std::string windowId();

 private:
  std::filesystem::path log_;
  int pid_ = -1;
  int status_ = -1;
  bool closed_ = false;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffered_;
  std::string windowId_;
};

/// Runs xdotool with `args` (real X input events through XTEST); its output.
std::string xdotool(const std::vector<std::string>& args);

/// A PNG as 8-bit RGBA pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};
Picture readPicture(const std::filesystem::path& png);
/// How many distinct colours a picture holds (a blank one holds one).
std::size_t distinctColours(const Picture& picture);
/// Share of pixels (0..1) that differ between two pictures of the same size by more than a little.
double differingShare(const Picture& a, const Picture& b);

}  // namespace vm::test
