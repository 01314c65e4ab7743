/*
 * Drives the engine through JSON requests, one per line. runDriveLoop reads a line, handleLine
 * checks and parses it, dispatch looks up the handler by op name, and the fields it returns go out
 * as one reply line with "ok" added. The require helpers throw DriveError on bad arguments;
 * handleLine turns that into an error reply, so a bad request does not end the session. The step
 * and wait ops advance the game and answer with the clock they reached.
 */
#include "platform/automation/DriveSession.h"

#include "platform/automation/ObjectOps.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/ResilientPrefsStore.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace vm {

using nlohmann::json;

// Asking for number_float accepts any JSON number, so 3 and 3.0 both pass; for other kinds the
// type must match exactly. The reference returned points into the request and must not outlive it.
const json& requireMember(const json& request, const char* name, json::value_t kind) {
  auto it = request.find(name);
  if (it == request.end()) throw DriveError(std::string("missing argument '") + name + "'");
  const bool numberWanted = kind == json::value_t::number_float;
  if (numberWanted ? !it->is_number() : it->type() != kind)
    throw DriveError(std::string("argument '") + name + "' has the wrong kind");
  return *it;
}

double requireNumber(const json& request, const char* name) {
  return requireMember(request, name, json::value_t::number_float).get<double>();
}

float requireFloat(const json& request, const char* name) {
  const double v = requireNumber(request, name);
  // Tested before narrowing, because converting a double beyond the float range is undefined. The
  // negated form refuses NaN as well.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
    throw DriveError(std::string("'") + name + "' must lie within ±3.4e38 (a 32-bit float)");
  return static_cast<float>(v);
}

// Accepts a whole value however it is written: 3, 3.0 and 3e0 pass, 3.5 does not. Both bounds are
// inclusive.
std::int64_t requireWhole(const json& request, const char* name, std::int64_t lo, std::int64_t hi) {
  const json& v = requireMember(request, name, json::value_t::number_float);
  std::optional<std::int64_t> whole;
  // Unsigned values come first because is_number_integer is true for them too. One above the
  // signed 64-bit maximum leaves whole empty and is refused instead of wrapping to a negative
  // number.
  if (v.is_number_unsigned()) {
    if (std::in_range<std::int64_t>(v.get<std::uint64_t>())) whole = v.get<std::int64_t>();
  } else if (v.is_number_integer()) {
    whole = v.get<std::int64_t>();
  } else if (const double d = v.get<double>(); d == std::floor(d) && std::fabs(d) < 0x1p63) {
    // The size test just before keeps this cast defined; a double of 2^63 or more does not fit.
    whole = static_cast<std::int64_t>(d);
  }
  if (!whole || *whole < lo || *whole > hi)
    throw DriveError(std::string("'") + name + "' must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
  return *whole;
}

std::string echoed(std::string_view text) {
  if (text.size() <= DriveSession::kMaxEchoBytes) return std::string(text);
  // text[cut] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut moves
  // back, so a three-byte character starting one byte before the limit is dropped whole.
  std::size_t cut = DriveSession::kMaxEchoBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string quotedEcho(std::string_view text) { return "'" + echoed(text) + "'"; }

std::string requireString(const json& request, const char* name) {
  return requireMember(request, name, json::value_t::string).get<std::string>();
}

// The sink is shared with the engine's log and attached first, so lines logged while the ops are
// being registered are captured too.
DriveSession::DriveSession(Engine& engine) : engine_(engine), log_(std::make_shared<CaptureLogSink>()) {
  engine_.log().addSink(log_);
  addCoreOps();
  registerObjectOps(*this);
}

DriveSession::~DriveSession() = default;

// A handler added under a name already in use replaces the earlier one.
void DriveSession::addOp(const std::string& name, Op handler) { ops_[name] = std::move(handler); }

// Either the quit op or the game itself can end the session.
bool DriveSession::finished() const { return quit_ || engine_.quitRequested(); }

namespace {

/// Parses one request line, refusing nesting deeper than the limit before it is
/// built (a deep value would otherwise exhaust the stack when copied or freed).
json parseRequest(const std::string& line) {
  // The callback sees each opening bracket before its contents are read. The outermost one has
  // depth 0, so exactly kMaxNesting levels pass.
  return json::parse(line, [](int depth, json::parse_event_t event, const json&) {
    const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= DriveSession::kMaxNesting)
      throw DriveError("a request may nest arrays and objects at most " + std::to_string(DriveSession::kMaxNesting) +
                       " deep");
    return true;
  });
}

/// Where `text` stops being UTF-8 (an overlong form, a surrogate or a stray byte
/// included), or npos when all of it is.
std::size_t firstBadUtf8Byte(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) return at;
    // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return at;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return at;
    at += length;
  }
  return std::string_view::npos;
}

/// Refuses a line that JSON text cannot be: a NUL byte (which would end the text
/// early for C string readers downstream) or bytes that are not UTF-8.
void checkLineBytes(const std::string& line) {
  // NUL needs its own test, since firstBadUtf8Byte accepts it as a valid one-byte character.
  if (const std::size_t nul = line.find('\0'); nul != std::string::npos)
    throw DriveError("a request line may not hold a NUL byte (byte " + std::to_string(nul) + ")");
  if (const std::size_t bad = firstBadUtf8Byte(line); bad != std::string_view::npos)
    throw DriveError("a request line must be UTF-8 (a bad byte at " + std::to_string(bad) + ")");
}

/// An error text cut to a bounded length: a backstop for every message that repeats
/// part of a request (a parser's "last read" token, a method name).
std::string boundedError(const std::string& text) {
  constexpr std::size_t kMaxErrorBytes = 400;
  if (text.size() <= kMaxErrorBytes) return text;
  return text.substr(0, kMaxErrorBytes) + "... (cut at " + std::to_string(kMaxErrorBytes) + " bytes)";
}

}  // namespace

// Answers every line with exactly one JSON object, whether the request succeeded or threw.
std::string DriveSession::handleLine(const std::string& line) {
  json reply;
  try {
    checkLineBytes(line);
    const json request = parseRequest(line);
    if (!request.is_object()) throw DriveError("a request is a JSON object");
    reply = dispatch(request);
    // Set after the handler's fields, so a field named "ok" among them cannot mask the result.
    reply["ok"] = true;
  } catch (const json::parse_error& ex) {
    reply = {{"ok", false}, {"error", boundedError(std::string("bad JSON: ") + ex.what())}};
  } catch (const std::exception& ex) {
    reply = {{"ok", false}, {"error", boundedError(ex.what())}};
  }
  // Invalid UTF-8 is replaced, for instance where boundedError cut through a character. The strict
  // default would throw here, outside the try block.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

json DriveSession::dispatch(const json& request) {
  const std::string op = requireString(request, "op");
  auto it = ops_.find(op);
  if (it == ops_.end()) throw DriveError("unknown op " + quotedEcho(op));
  json fields = it->second(request);
  // handleLine adds "ok" by key, which would throw on an array, so a result that is not an object
  // becomes an empty one.
  return fields.is_object() ? fields : json::object();
}

// A set runFrame_ takes the place of the engine's own loop. A quit request ends the run early, so
// fewer frames than asked may pass.
void DriveSession::runFrames(std::uint64_t frames) {
  if (!runFrame_) return engine_.run(frames);
  for (std::uint64_t i = 0; i < frames && !engine_.quitRequested(); ++i) runFrame_();
}

// The 1e-9 absorbs rounding: ten frames of 0.1 s add up to slightly less than 1, and without it a
// wait of 1 second would run an eleventh frame.
void DriveSession::runSeconds(double seconds) {
  if (!runFrame_) return engine_.runFor(seconds);
  // The same rule as the engine's own: whole frames until the time has passed.
  const double until = engine_.time().unscaledTime() + seconds - 1e-9;
  while (engine_.time().unscaledTime() < until && !engine_.quitRequested()) runFrame_();
}

namespace {

json clockReply(Engine& engine) {
  return {{"frame", engine.time().frameCount()}, {"time", engine.time().unscaledTime()}};
}

enum class PrefsKind { Int, Float, String };

PrefsKind kindOf(const json& request) {
  const std::string kind = requireString(request, "kind");
  if (kind == "int") return PrefsKind::Int;
  if (kind == "float") return PrefsKind::Float;
  if (kind == "string") return PrefsKind::String;
  throw DriveError("'kind' must be int, float or string");
}

}  // namespace

// The handlers capture this, so they are valid only while the session stays at its address.
void DriveSession::addCoreOps() {
  addOp("step", [this](const json& r) {
    // The lower bound of 0 makes the cast to unsigned below lossless.
    const auto frames = requireWhole(r, "frames", 0, static_cast<std::int64_t>(kMaxStepFrames));
    runFrames(static_cast<std::uint64_t>(frames));
    return clockReply(engine_);
  });
  addOp("wait", [this](const json& r) {
    const double seconds = requireNumber(r, "seconds");
    // Written as a negated range so that NaN would be refused too; an unbounded wait would hold up
    // the reply.
    if (!(seconds >= 0 && seconds <= kMaxWaitSeconds))
      throw DriveError("'seconds' must lie from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
    runSeconds(seconds);
    return clockReply(engine_);
  });
  addOp("scenes", [this](const json&) { return json{{"scenes", engine_.loadedSceneNames()}}; });
  addOp("load", [this](const json& r) {
    const std::string scene = requireString(r, "scene");
    // Checked here so that a mistyped name comes back as an error reply.
    if (!engine_.hasScene(scene)) throw DriveError("no scene named " + quotedEcho(scene));
    engine_.loadScene(scene);
    return json::object();
  });
  addOp("log", [this](const json&) {
    json lines = json::array();
    for (const LogLine& l : log_->take()) lines.push_back({{"level", logLevelName(l.level)}, {"text", l.text}});
    return json{{"lines", lines}};
  });
  addOp("key", [this](const json& r) {
    const std::string key = requireString(r, "key");
    if (key != "back") throw DriveError("unknown key " + quotedEcho(key) + " (known: back)");
    engine_.input().pressBack();
    return json::object();
  });
  addOp("timescale", [this](const json&) { return json{{"value", engine_.time().timeScale()}}; });
  addOp("quit", [this](const json&) {
    // Only sets a flag: this request still gets its reply, and runDriveLoop stops before reading
    // another line.
    quit_ = true;
    return json::object();
  });
  addOp("input", [this](const json& r) {
    // Starts from the current axes, so those not named keep their value: {"steer": 0.5} leaves the
    // throttle as it was.
    DrivingAxes axes = engine_.input().driving();
    auto axis = [&](const char* name, float& slot) {
      if (!r.contains(name)) return;
      const double v = requireNumber(r, name);
      if (v < -1 || v > 1) throw DriveError(std::string("'") + name + "' must lie in -1..1");
      slot = static_cast<float>(v);
    };
    axis("throttle", axes.throttle);
    axis("brake", axes.brake);
    axis("steer", axes.steer);
    axis("handbrake", axes.handbrake);
    // Reached only when every named axis has passed, so one value out of range leaves all four
    // unchanged.
    engine_.input().setDriving(axes);
    return json::object();
  });
  addOp("prefs.get", [this](const json& r) {
    const std::string key = requireString(r, "key");
    PrefsStore& prefs = engine_.prefs();
    switch (kindOf(r)) {
      case PrefsKind::Int:
        return json{{"value", prefs.getInt(key)}};
      case PrefsKind::Float:
        return json{{"value", prefs.getFloat(key)}};
      case PrefsKind::String:
        return json{{"value", prefs.getString(key)}};
    }
    // Each kind returns above; this gives the handler a result on every path.
    return json::object();
  });
  addOp("prefs.set", [this](const json& r) {
    const std::string key = requireString(r, "key");
    PrefsStore& prefs = engine_.prefs();
    switch (kindOf(r)) {
      case PrefsKind::Int: {
        // Bounded to 32 bits, so the cast below cannot change the value.
        const auto whole = requireWhole(r, "value", std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
        prefs.setInt(key, static_cast<std::int32_t>(whole));
        break;
      }
      case PrefsKind::Float:
        prefs.setFloat(key, requireFloat(r, "value"));
        break;
      case PrefsKind::String:
        prefs.setString(key, requireString(r, "value"));
        break;
    }
    return json::object();
  });
  addOp("prefs.status", [this](const json&) {
    ResilientPrefsStore& prefs = engine_.guardedPrefs();
    return json{{"status", prefs.status()}, {"unsaved", prefs.unsavedKeys()}};
  });
}

}  // namespace vm

#include <istream>
#include <ostream>

namespace vm {

// Returns false only at the end of input with nothing read; a last line without a newline still
// counts. A line of exactly kMaxLineBytes is accepted.
bool readDriveLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* source = in.rdbuf();
  for (;;) {
    const int c = source->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Reading straight from the buffer does not touch the stream's state, so the end is marked
      // by hand.
      in.setstate(std::ios::eofbit);
      return !line.empty() || tooLong;
    }
    if (c == '\n') return true;
    // Bytes past the limit are dropped but still read up to the newline. Stopping early would make
    // the rest of the line look like the next request.
    if (line.size() < DriveSession::kMaxLineBytes)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
}

std::string tooLongLineReply() {
  return json{{"ok", false},
              {"error", "a request line may be at most " + std::to_string(DriveSession::kMaxLineBytes) +
                            " bytes; this one was longer and was skipped"}}
      .dump();
}

void runDriveLoop(DriveSession& session, std::istream& in, std::ostream& out) {
  std::string line;
  bool tooLong = false;
  // finished is tested first, so after a quit the loop does not block waiting for more input.
  while (!session.finished() && readDriveLine(in, line, tooLong)) {
    if (tooLong) {
      out << tooLongLineReply() << '\n' << std::flush;
      continue;
    }
    // Blank lines get no reply; '\r' is included so that an empty line ending in CR LF counts as
    // blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Flushed per reply, since the other side may wait for it before sending its next request.
    out << session.handleLine(line) << '\n' << std::flush;
  }
}

}  // namespace vm
