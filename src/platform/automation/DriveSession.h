#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vm {

class CaptureLogSink;
class Engine;

/// A request the session cannot answer: the reply is {"ok":false,"error":message}.
class DriveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The automation protocol: one JSON request a line in, one JSON reply a line
/// out, against one engine. Ops are looked up by the request's "op"; a bad
/// line, an unknown op, a missing argument or a value beyond its limit gets an
/// error reply naming the limit, and the session goes on.
class DriveSession {
 public:
  /// Deepest nesting of arrays and objects a request may have.
  static constexpr int kMaxNesting = 64;
  /// Most frames one `step` may run (about 4.6 hours of game at 60 frames a second).
  static constexpr std::uint64_t kMaxStepFrames = 1'000'000;
  /// Longest one `wait` may run, in seconds of unscaled time (one day).
  static constexpr double kMaxWaitSeconds = 86'400;
  /// Longest request line, bytes; a longer one is refused without being held whole.
  static constexpr std::size_t kMaxLineBytes = 1024 * 1024;
  /// Most bytes of a request's own text that an error reply repeats.
  static constexpr std::size_t kMaxEchoBytes = 40;

  /// Returns the reply's fields besides "ok"; throws DriveError for a bad request.
  using Op = std::function<nlohmann::json(const nlohmann::json& request)>;

  explicit DriveSession(Engine& engine);
  ~DriveSession();

  Engine& engine() { return engine_; }
  /// Adds (or replaces) the op `name`.
  void addOp(const std::string& name, Op handler);
  /// Answers one request line with one reply line (no newline).
  std::string handleLine(const std::string& line);
  /// True once a "quit" op was answered (or the game asked to quit).
  bool finished() const;
  /// How "step" and "wait" run one frame; by default a fixed engine frame. The
  /// window runs and shows the frame instead.
  void setFrameRunner(std::function<void()> runOneFrame) { runFrame_ = std::move(runOneFrame); }

 private:
  void addCoreOps();
  nlohmann::json dispatch(const nlohmann::json& request);
  void runFrames(std::uint64_t frames);
  void runSeconds(double seconds);

  Engine& engine_;
  std::shared_ptr<CaptureLogSink> log_;
  std::map<std::string, Op> ops_;
  std::function<void()> runFrame_;
  bool quit_ = false;
};

/// Reads a required member of a request, with a clear error when it is missing or of the wrong kind.
const nlohmann::json& requireMember(const nlohmann::json& request, const char* name, nlohmann::json::value_t kind);
double requireNumber(const nlohmann::json& request, const char* name);
/// A number that a 32-bit float holds (finite, within ±3.4e38).
float requireFloat(const nlohmann::json& request, const char* name);
/// A whole number in lo..hi; a whole-valued float such as 3.0 counts.
std::int64_t requireWhole(const nlohmann::json& request, const char* name, std::int64_t lo, std::int64_t hi);
std::string requireString(const nlohmann::json& request, const char* name);
/// A request's text as an error repeats it: cut to `kMaxEchoBytes` (at a character's
/// start) with the full length named.
std::string echoed(std::string_view text);
/// `echoed` in single quotes.
std::string quotedEcho(std::string_view text);

}  // namespace vm

#include <iosfwd>

namespace vm {

/// Answers request lines from `in` on `out`, one reply per line, until the
/// input ends or a "quit" op is answered. Empty lines are skipped; a line longer
/// than `DriveSession::kMaxLineBytes` gets an error reply and is skipped unread.
void runDriveLoop(DriveSession& session, std::istream& in, std::ostream& out);

/// Reads one line from `in` into `line` (without its newline), keeping at most
/// `DriveSession::kMaxLineBytes`: the rest of a longer line is read and dropped.
/// Returns false at the end of the input; `tooLong` tells whether bytes were dropped.
bool readDriveLine(std::istream& in, std::string& line, bool& tooLong);

/// The error reply to a line longer than `DriveSession::kMaxLineBytes`.
std::string tooLongLineReply();

}  // namespace vm
