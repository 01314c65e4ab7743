/*
 * Starts the game as a child process and drives it with one JSON object per line, sent to its
 * standard input and answered on its standard output, while its error output goes to a log file.
 * send() writes a request and waits for the matching reply, so requests and replies alternate.
 * close() asks the game to quit, collects its exit code and also runs from the destructor. The
 * free functions operate the window from outside and compare screenshots.
 */
#include "WindowSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

#include "support/RunProgram.h"

extern char** environ;

namespace vm::test {

namespace {

/// Longest a single request may take before the test gives up on the game.
constexpr int kReplyTimeoutMs = 120000;

}  // namespace

WindowSession::WindowSession(const std::filesystem::path& prefs, const std::string& scene,
                             const std::vector<std::string>& options) {
  // `in` and `out` are named from the game's side; index 0 is the reading end and index 1 the
  // writing end.
  int in[2], out[2];
  if (pipe(in) || pipe(out)) throw std::runtime_error("pipe failed");
  log_ = prefs.parent_path() / "game.log";
  const std::filesystem::path& log = log_;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order. The pipe ends must become descriptors 0 and 1
  // before the originals are closed. Closing in[1] in the child matters too: if it kept a writing
  // end of its own input, it would not see the end of input when the test closes its side.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<std::string> args{velmarshBinary(), "--drive", "--scene", scene, "--prefs", prefs.string()};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in `args`, so that vector must be complete before this loop
  // and outlive the spawn call.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  // posix_spawn returns an error number instead of setting errno, so anything but 0 is a failure.
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  // Without this, writing to a game that has ended would kill the test process. Ignored, the
  // signal turns into a failed write, which send() reports as an exception. The setting applies to
  // the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  toGame_ = in[1];
  fromGame_ = out[0];
}

WindowSession::~WindowSession() { close(); }

// Calling it again is harmless: later calls return the stored status without touching the pipes or
// the process.
int WindowSession::close() {
  if (closed_) return status_;
  closed_ = true;
  const std::string quit = "{\"op\":\"quit\"}\n";
  (void)!write(toGame_, quit.data(), quit.size());
  ::close(toGame_);
  // The reply to "quit" waits in the pipe: closing it before the game ends would kill the game with SIGPIPE.
  // Give the game time to close its window (a sanitizer build also checks for leaks), then make sure it is gone.
  for (int i = 0; i < 600; ++i) {
    int status = 0;
    // WNOHANG makes this a quick look instead of a wait. With 600 looks 50 ms apart, the game has
    // about 30 seconds to leave. An end by signal has no exit code and is recorded as -1.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      ::close(fromGame_);
      return status_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  // The killed process still has to be waited for, or it would remain as a zombie.
  waitpid(pid_, nullptr, 0);
  ::close(fromGame_);
  return status_;
}

// Returns at most the last 4000 bytes; a log that cannot be opened gives an empty text.
std::string WindowSession::logTail() const {
  std::ifstream in(log_);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

nlohmann::json WindowSession::send(const nlohmann::json& request) {
  const std::string line = request.dump() + "\n";
  if (write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    throw std::runtime_error("the game stopped reading requests");
  // A reply may arrive in several pieces, so reading goes on until a line break is there. The
  // timeout applies to each wait for more data, not to the reply as a whole.
  while (buffered_.find('\n') == std::string::npos) {
    pollfd fd{fromGame_, POLLIN, 0};
    if (poll(&fd, 1, kReplyTimeoutMs) <= 0) throw std::runtime_error("no reply to " + request.dump());
    char chunk[4096];
    const ssize_t n = read(fromGame_, chunk, sizeof chunk);
    if (n <= 0) throw std::runtime_error("the game ended before answering " + request.dump());
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
  const auto end = buffered_.find('\n');
  nlohmann::json reply = nlohmann::json::parse(buffered_.substr(0, end));
  // Anything after the line break belongs to a later reply and stays in the buffer.
  buffered_.erase(0, end + 1);
  // A refused request marks the test as failed but does not throw, so the caller still gets the
  // reply. A reply without "ok" counts as refused.
  EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
  return reply;
}

std::string WindowSession::windowId() {
  if (windowId_.empty()) {
    // --sync waits until a matching window exists. The search may print several ids, one per line;
    // the first is kept and reused by later calls.
    std::string found = xdotool({"search", "--sync", "--pid", std::to_string(pid_), "--name", "^Velmarsh$"});
    windowId_ = found.substr(0, found.find('\n'));
  }
  return windowId_;
}

std::string xdotool(const std::vector<std::string>& args) {
  const ProgramResult result = runProgram("/usr/bin/xdotool", args);
  if (result.exitCode != 0) throw std::runtime_error("xdotool failed: " + result.err);
  return result.out;
}

Picture readPicture(const std::filesystem::path& png) {
  Picture picture;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the buffer is width * height * 4 bytes;
  // `channels` receives the file's own count and is not needed.
  unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!data) throw std::runtime_error("cannot read " + png.string());
  picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
  stbi_image_free(data);
  return picture;
}

// Red, green and blue are packed into one number and alpha is left out, so pixels that differ only
// in transparency count as one colour.
std::size_t distinctColours(const Picture& picture) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    colours.insert(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
  return colours.size();
}

double differingShare(const Picture& a, const Picture& b) {
  // Pictures that cannot be compared pixel by pixel, or are empty, count as entirely different.
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1;
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(a.rgba[i + c] - b.rgba[i + c]);
    // The three channel differences are added up, so small rendering noise is ignored: 8 + 8 + 8 =
    // 24 still counts as equal, 9 + 8 + 8 = 25 does not.
    if (d > 24) ++differing;
  }
  return static_cast<double>(differing) / (a.rgba.size() / 4);
}

}  // namespace vm::test
