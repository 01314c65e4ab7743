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
  if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
    throw DriveError(std::string("'") + name + "' must lie within ±3.4e38 (a 32-bit float)");
  return static_cast<float>(v);
}

std::int64_t requireWhole(const json& request, const char* name, std::int64_t lo, std::int64_t hi) {
  const json& v = requireMember(request, name, json::value_t::number_float);
  std::optional<std::int64_t> whole;
  if (v.is_number_unsigned()) {
    if (std::in_range<std::int64_t>(v.get<std::uint64_t>())) whole = v.get<std::int64_t>();
  } else if (v.is_number_integer()) {
    whole = v.get<std::int64_t>();
  } else if (const double d = v.get<double>(); d == std::floor(d) && std::fabs(d) < 0x1p63) {
    whole = static_cast<std::int64_t>(d);
  }
  if (!whole || *whole < lo || *whole > hi)
    throw DriveError(std::string("'") + name + "' must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
  return *whole;
}

std::string requireString(const json& request, const char* name) {
  return requireMember(request, name, json::value_t::string).get<std::string>();
}

DriveSession::DriveSession(Engine& engine) : engine_(engine), log_(std::make_shared<CaptureLogSink>()) {
  engine_.log().addSink(log_);
  addCoreOps();
  registerObjectOps(*this);
}

DriveSession::~DriveSession() = default;

void DriveSession::addOp(const std::string& name, Op handler) { ops_[name] = std::move(handler); }

bool DriveSession::finished() const { return quit_ || engine_.quitRequested(); }

namespace {

/// Parses one request line, refusing nesting deeper than the limit before it is
/// built (a deep value would otherwise exhaust the stack when copied or freed).
json parseRequest(const std::string& line) {
  return json::parse(line, [](int depth, json::parse_event_t event, const json&) {
    const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= DriveSession::kMaxNesting)
      throw DriveError("a request may nest arrays and objects at most " + std::to_string(DriveSession::kMaxNesting) +
                       " deep");
    return true;
  });
}

}  // namespace

std::string DriveSession::handleLine(const std::string& line) {
  json reply;
  try {
    const json request = parseRequest(line);
    if (!request.is_object()) throw DriveError("a request is a JSON object");
    reply = dispatch(request);
    reply["ok"] = true;
  } catch (const json::parse_error& ex) {
    reply = {{"ok", false}, {"error", std::string("bad JSON: ") + ex.what()}};
  } catch (const std::exception& ex) {
    reply = {{"ok", false}, {"error", ex.what()}};
  }
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

json DriveSession::dispatch(const json& request) {
  const std::string op = requireString(request, "op");
  auto it = ops_.find(op);
  if (it == ops_.end()) throw DriveError("unknown op '" + op + "'");
  json fields = it->second(request);
  return fields.is_object() ? fields : json::object();
}

void DriveSession::runFrames(std::uint64_t frames) {
  if (!runFrame_) return engine_.run(frames);
  for (std::uint64_t i = 0; i < frames && !engine_.quitRequested(); ++i) runFrame_();
}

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

void DriveSession::addCoreOps() {
  addOp("step", [this](const json& r) {
    const auto frames = requireWhole(r, "frames", 0, static_cast<std::int64_t>(kMaxStepFrames));
    runFrames(static_cast<std::uint64_t>(frames));
    return clockReply(engine_);
  });
  addOp("wait", [this](const json& r) {
    const double seconds = requireNumber(r, "seconds");
    if (!(seconds >= 0 && seconds <= kMaxWaitSeconds))
      throw DriveError("'seconds' must lie from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
    runSeconds(seconds);
    return clockReply(engine_);
  });
  addOp("scenes", [this](const json&) { return json{{"scenes", engine_.loadedSceneNames()}}; });
  addOp("load", [this](const json& r) {
    const std::string scene = requireString(r, "scene");
    if (!engine_.hasScene(scene)) throw DriveError("no scene named '" + scene + "'");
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
    if (key != "back") throw DriveError("unknown key '" + key + "' (known: back)");
    engine_.input().pressBack();
    return json::object();
  });
  addOp("timescale", [this](const json&) { return json{{"value", engine_.time().timeScale()}}; });
  addOp("quit", [this](const json&) {
    quit_ = true;
    return json::object();
  });
  addOp("input", [this](const json& r) {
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
    return json::object();
  });
  addOp("prefs.set", [this](const json& r) {
    const std::string key = requireString(r, "key");
    PrefsStore& prefs = engine_.prefs();
    switch (kindOf(r)) {
      case PrefsKind::Int: {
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

void runDriveLoop(DriveSession& session, std::istream& in, std::ostream& out) {
  std::string line;
  while (!session.finished() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << session.handleLine(line) << '\n' << std::flush;
  }
}

}  // namespace vm
