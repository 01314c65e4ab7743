/*
 * Drives a program through DriveSession the way an outside script would: a JSON request goes in as
 * one line, and the JSON reply is compared with the expected state. The fixture registers a small
 * scene whose Gauge component describes its fields and operations by name, so the requests can
 * read, write and call them. A load is only queued, so tests that need the scene's objects send a
 * load and then a step before anything else. The later tests feed malformed, oversized and
 * out-of-range requests, then check that the session still answers and that the state is
 * unchanged.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "platform/automation/DriveSession.h"
#include "platform/core/Describe.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

using nlohmann::json;

/// A component with one field of each writable kind, an operation and a class-wide counter.
class Gauge : public Component {
  VM_COMPONENT(Gauge)
 public:
  struct Shared {
    int presses = 0;
  };
  int level = 3;
  float speed = 1.5f;
  bool armed = false;
  std::string label = "idle";
  std::vector<int> history{1, 2};
  Ref<SceneObject> partner;

  // The counter lives in the engine's class state, not in the component, so every Gauge of one
  // engine adds to the same number.
  void Press() { ++engine().classState<Shared>().presses; }
  void Add(int amount) { level += amount; }
};

VM_DEFINE_COMPONENT(Gauge)
void Gauge::describe(Describe<Gauge>& d) {
  // These strings are the names requests use. A class field is read and set through the same ops
  // as an ordinary field, while history can be read but refuses a set.
  d.field("level", &Gauge::level)
      .field("speed", &Gauge::speed)
      .field("armed", &Gauge::armed)
      .field("label", &Gauge::label)
      .field("history", &Gauge::history)
      .field("partner", &Gauge::partner)
      .op("Press", &Gauge::Press)
      .op("Add", &Gauge::Add)
      .classField("presses", [](Engine& e) -> int& { return e.classState<Shared>().presses; });
}

// The session is built on the engine, so the engine must be declared first: members are
// constructed in this order and destroyed in reverse. Each test gets a fresh pair, so no scene,
// preference or counter carries over.
struct DriveSessionTest : ::testing::Test {
  Program engine;
  DriveSession session{engine};

  void SetUp() override {
    // This only registers the builder; no object exists until a test loads the scene and a frame
    // runs. Object A comes before B, so a request that names no object reaches A's Gauge, with
    // level 3, rather than B's, with level 7.
    engine.registerScene("Gauges", [](Scene& s) {
      SceneObject& a = s.createObject("A");
      a.setTag("Dial");
      a.transform().setPosition({1, 2, 3});
      Gauge& g = a.addComponent<Gauge>();
      SceneObject& b = s.createObject("B");
      b.addComponent<Gauge>().level = 7;
      g.partner = &b;
    });
  }
  // Requests built as json are always well-formed text. Lines that must be broken, or must hold
  // exact number spellings such as 1e400, go through sendRaw instead.
  json send(const json& request) { return json::parse(session.handleLine(request.dump())); }
  json sendRaw(const std::string& line) { return json::parse(session.handleLine(line)); }
};

TEST_F(DriveSessionTest, StepWaitLoadAndScenes) {
  EXPECT_EQ(send({{"op", "load"}, {"scene", "Gauges"}})["ok"], true);
  // The load takes effect within these frames, and frames count from 0. At 60 frames a second,
  // three of them put the clock at 0.05 s.
  json r = send({{"op", "step"}, {"frames", 3}});
  EXPECT_EQ(r["frame"], 3);
  EXPECT_NEAR(r["time"].get<double>(), 3.0 / 60, 1e-9);
  // Half a second is 30 frames of 1/60 s, so the counter goes from 3 to 33.
  r = send({{"op", "wait"}, {"seconds", 0.5}});
  EXPECT_EQ(r["frame"], 33);
  EXPECT_EQ(send({{"op", "scenes"}})["scenes"], json::array({"Gauges"}));
}

TEST_F(DriveSessionTest, ObjectByNameOrTag) {
  send({{"op", "load"}, {"scene", "Gauges"}});
  // Without this frame the queued load would not have happened yet and there would be no object to
  // find.
  send({{"op", "step"}, {"frames", 1}});
  json r = send({{"op", "object"}, {"tag", "Dial"}});
  EXPECT_EQ(r["found"], true);
  EXPECT_EQ(r["name"], "A");
  EXPECT_EQ(r["position"], json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(r["components"], json::array({"Gauge"}));
  // An object that does not exist is an ordinary answer with found set to false.
  EXPECT_EQ(send({{"op", "object"}, {"name", "Nobody"}})["found"], false);
}

TEST_F(DriveSessionTest, FieldsReadWriteAndOperationsRunByName) {
  send({{"op", "load"}, {"scene", "Gauges"}});
  send({{"op", "step"}, {"frames", 1}});
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "level"}})["value"], 3);
  // Naming the object picks its own Gauge; the request above, without a name, got A's value of 3.
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "level"}, {"object", "B"}})["value"], 7);
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "history"}})["value"], json::array({1, 2}));
  // A handle to an object is reported as a small JSON object describing its target, not as a plain
  // value.
  json partner = send({{"op", "field"}, {"component", "Gauge"}, {"field", "partner"}})["value"];
  EXPECT_EQ(partner["name"], "B");
  EXPECT_EQ(partner["active"], true);

  EXPECT_EQ(send({{"op", "set"}, {"component", "Gauge"}, {"field", "label"}, {"value", "busy"}})["ok"], true);
  EXPECT_EQ(send({{"op", "set"}, {"component", "Gauge"}, {"field", "speed"}, {"value", 2.5}})["ok"], true);
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "label"}})["value"], "busy");
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "speed"}})["value"], 2.5);

  // The inner braces make the JSON array [4], the argument list. Add then raises A's level from 3
  // to 4 + 3 = 7.
  send({{"op", "call"}, {"component", "Gauge"}, {"method", "Add"}, {"args", {4}}});
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "level"}})["value"], 7);
  send({{"op", "call"}, {"component", "Gauge"}, {"method", "Press"}});
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "presses"}})["value"], 1);
  // Writing the class field must reach the engine's shared state itself, which is why the result
  // is read from the engine and not through another request.
  send({{"op", "set"}, {"component", "Gauge"}, {"field", "presses"}, {"value", 9}});
  EXPECT_EQ(engine.classState<Gauge::Shared>().presses, 9);
}

TEST_F(DriveSessionTest, PrefsLogKeyAndTimescale) {
  send({{"op", "prefs.set"}, {"key", "Level"}, {"kind", "int"}, {"value", 9}});
  send({{"op", "prefs.set"}, {"key", "TargetTime"}, {"kind", "float"}, {"value", 63.5}});
  send({{"op", "prefs.set"}, {"key", "LastPlayed"}, {"kind", "string"}, {"value", "12/23/2026"}});
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "Level"}, {"kind", "int"}})["value"], 9);
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "TargetTime"}, {"kind", "float"}})["value"], 63.5);
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "LastPlayed"}, {"kind", "string"}})["value"], "12/23/2026");
  // A key that was never set reads as 0 for the int kind, with no error.
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "Missing"}, {"kind", "int"}})["value"], 0);

  engine.log().warning("careful");
  // Reading the log also drains it: the one warning is returned here, and the second call below
  // finds nothing. The exact size also shows that the requests before it logged nothing.
  json lines = send({{"op", "log"}})["lines"];
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (json{{"level", "warning"}, {"text", "careful"}}));
  EXPECT_TRUE(send({{"op", "log"}})["lines"].empty());

  // The press is queued for the next frame and lasts for that frame alone, so it shows after the
  // first tick and is gone after the second.
  send({{"op", "key"}, {"key", "back"}});
  engine.tick();
  EXPECT_TRUE(engine.input().backPressed());
  engine.tick();
  EXPECT_FALSE(engine.input().backPressed());

  engine.time().setTimeScale(0);
  EXPECT_EQ(send({{"op", "timescale"}})["value"], 0.0);
  EXPECT_FALSE(session.finished());
  send({{"op", "quit"}});
  EXPECT_TRUE(session.finished());
}

// The driving input is held back until a frame begins, so game code sees one steady value
// throughout a frame. The throttle still reads 0 right after the request and 1 after the tick. A
// brake of 2 is refused.
TEST_F(DriveSessionTest, InputAppliesFromTheNextFrame) {
  send({{"op", "input"}, {"throttle", 1}, {"steer", -0.5}});
  EXPECT_EQ(engine.input().driving().throttle, 0);
  engine.tick();
  EXPECT_EQ(engine.input().driving().throttle, 1);
  EXPECT_EQ(engine.input().driving().steer, -0.5f);
  EXPECT_EQ(send({{"op", "input"}, {"brake", 2}})["ok"], false);
}

TEST_F(DriveSessionTest, BadRequestsGetAnErrorAndTheSessionGoesOn) {
  // The scene must be running, or the Gauge cases below would all stop at "no active Gauge" before
  // reaching the check they are meant for.
  send({{"op", "load"}, {"scene", "Gauges"}});
  send({{"op", "step"}, {"frames", 1}});
  // The error need only occur somewhere in the reply's message, so a case may give just the part
  // that matters.
  struct Case {
    std::string line;
    std::string error;
  };
  // Byte positions in the errors count from 0. The text {"op":"scenes"} fills bytes 0 to 14, so
  // the NUL after it is byte 15; it is appended as a char because a C string literal would end
  // there. In the UTF-8 cases, c3 opens a two-byte sequence that 28 cannot continue, and ed a0 80
  // encodes a surrogate, which UTF-8 forbids. The huge op name is quoted back only up to its first
  // 40 bytes.
  const std::vector<Case> cases = {
      {"{not json", "bad JSON"},
      {"[1,2]", "a request is a JSON object"},
      {R"({"op":"fly"})", "unknown op 'fly'"},
      {R"({"frames":3})", "missing argument 'op'"},
      {R"({"op":"step"})", "missing argument 'frames'"},
      {R"({"op":"step","frames":"many"})", "argument 'frames' has the wrong kind"},
      {R"({"op":"load","scene":"Atlantis"})", "no scene named 'Atlantis'"},
      {R"({"op":"field","component":"Gauge","field":"nope"})", "Gauge has no field 'nope'"},
      {R"({"op":"field","component":"Ghost","field":"x"})", "no active Ghost"},
      {R"({"op":"set","component":"Gauge","field":"level","value":"high"})", "level takes a whole number"},
      {R"({"op":"set","component":"Gauge","field":"history","value":[1]})", "Gauge.history cannot be written"},
      {R"({"op":"call","component":"Gauge","method":"Fly"})", "Gauge has no operation Fly"},
      {R"({"op":"call","component":"Gauge","method":"Add"})", "Add's argument is missing"},
      {R"({"op":"prefs.get","key":"Level","kind":"double"})", "'kind' must be int, float or string"},
      {R"({"op":"prefs.set","key":"Level","kind":"int","value":1.5})",
       "'value' must be a whole number from -2147483648 to 2147483647"},
      {R"({"op":"key","key":"home"})", "unknown key 'home'"},
      {R"({"op":"click","object":"A"})", "'A' has no active button"},
      {std::string(R"({"op":"scenes"})") + '\0' + R"({"op":"quit"})",
       "a request line may not hold a NUL byte (byte 15)"},
      {"{\"op\":\"sc\xc3\x28nes\"}", "a request line must be UTF-8 (a bad byte at 9)"},
      {"{\"op\":\"scenes\", \"x\":\"\xed\xa0\x80\"}", "a request line must be UTF-8 (a bad byte at 21)"},
      {"{\"op\":\"" + std::string(100'000, 'q') + "\"}", "unknown op '" + std::string(40, 'q') + "... (100000 bytes)'"},
  };
  for (const Case& c : cases) {
    json r = sendRaw(c.line);
    EXPECT_EQ(r["ok"], false) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.error), std::string::npos)
        << c.line.substr(0, 80) << " → " << r["error"];
    EXPECT_LT(r["error"].get<std::string>().size(), 500u) << "an error repeats a request only in part";
  }
  // A quit request stood behind the NUL in one of the cases, so a session that split the line
  // there would be finished by now.
  EXPECT_FALSE(session.finished()) << "the request after a NUL byte was not run";
  EXPECT_EQ(send({{"op", "step"}, {"frames", 1}})["ok"], true);
  EXPECT_FALSE(session.finished());
}

TEST_F(DriveSessionTest, ALineBeyondTheLimitIsRefusedUnheldAndTheNextOneAnswered) {
  // The padding alone fills the limit, and the JSON around it adds 24 bytes, so the line is surely
  // too long. Its newline marks where the skipping must stop for the next request to be read
  // whole.
  std::string input = R"({"op":"scenes","pad":")" + std::string(DriveSession::kMaxLineBytes, 'x') + "\"}\n";
  input += R"({"op":"step","frames":1})"
           "\n"
           R"({"op":"scenes"})";  // the last line without its newline
  std::istringstream in(input);
  std::ostringstream out;
  // The loop returns when the input ends. Three lines went in, so exactly three replies must come
  // out, the refusal among them.
  runDriveLoop(session, in, out);
  std::istringstream replies(out.str());
  std::vector<json> lines;
  for (std::string line; std::getline(replies, line);) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), 3u) << out.str().substr(0, 300);
  EXPECT_EQ(lines[0]["ok"], false);
  EXPECT_EQ(lines[0]["error"], "a request line may be at most 1048576 bytes; this one was longer and was skipped");
  EXPECT_EQ(lines[1]["ok"], true);
  EXPECT_EQ(lines[2]["ok"], true);
}

TEST_F(DriveSessionTest, ValuesBeyondTheirLimitsAreRefusedNamingTheLimitAndChangeNothing) {
  send({{"op", "load"}, {"scene", "Gauges"}});
  send({{"op", "step"}, {"frames", 1}});
  // Far beyond the limit of 64 levels, and written as text so that the request reaches the session
  // without first being built as a json value here.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  struct Case {
    std::string line;
    std::string error;
  };
  // The numbers are chosen to show a careless conversion. Cut to 32 bits, 4294967296 would become
  // 0 and 4294967297 would become 1, both looking valid; 2147483648 is one above the largest int.
  // The value 18446744073709551615 would turn into -1 as a signed 64-bit number. 1e400 does not
  // even fit a double, so the JSON parser refuses it with its own message.
  const std::vector<Case> cases = {
      {R"({"op":"step","frames":18446744073709551615})", "'frames' must be a whole number from 0 to 1000000"},
      {R"({"op":"step","frames":1e300})", "'frames' must be a whole number from 0 to 1000000"},
      {R"({"op":"step","frames":2.5})", "'frames' must be a whole number from 0 to 1000000"},
      {R"({"op":"step","frames":-1})", "'frames' must be a whole number from 0 to 1000000"},
      {R"({"op":"wait","seconds":1e308})", "'seconds' must lie from 0 to 86400"},
      {R"({"op":"wait","seconds":-0.5})", "'seconds' must lie from 0 to 86400"},
      {R"({"op":"wait","seconds":1e400})", "number overflow"},
      {R"({"op":"set","component":"Gauge","field":"level","value":4294967296})",
       "level takes a whole number from -2147483648 to 2147483647"},
      {R"({"op":"set","component":"Gauge","field":"level","value":18446744073709551615})",
       "level takes a whole number from -2147483648 to 2147483647"},
      {R"({"op":"set","component":"Gauge","field":"level","value":-2147483649})",
       "level takes a whole number from -2147483648 to 2147483647"},
      {R"({"op":"set","component":"Gauge","field":"speed","value":1e308})", "speed takes a number within ±3.4e38"},
      {R"({"op":"set","component":"Gauge","field":"presses","value":4294967297})",
       "presses takes a whole number from -2147483648 to 2147483647"},
      {R"({"op":"call","component":"Gauge","method":"Add","args":[2147483648]})",
       "Add's argument takes a whole number from -2147483648 to 2147483647"},
      {R"({"op":"call","component":"Gauge","method":"Add","args":)" + deep + "}",
       "a request may nest arrays and objects at most 64 deep"},
      {R"({"op":"place","object":"A","position":[1e308,0,0]})", "'position' must be [x, y, z], each within ±10000"},
      {R"({"op":"place","object":"A","position":[0,0,0],"euler":[0,1e308,0]})",
       "'euler' must be [x, y, z], each within ±3600"},
      {R"({"op":"prefs.set","key":"Level","kind":"int","value":4294967296})",
       "'value' must be a whole number from -2147483648 to 2147483647"},
      {R"({"op":"prefs.set","key":"Level","kind":"int","value":18446744073709551615})",
       "'value' must be a whole number from -2147483648 to 2147483647"},
      {R"({"op":"prefs.set","key":"Speed","kind":"float","value":1e300})",
       "'value' must lie within ±3.4e38 (a 32-bit float)"},
  };
  for (const Case& c : cases) {
    json r = sendRaw(c.line);
    EXPECT_EQ(r["ok"], false) << c.line.substr(0, 120);
    EXPECT_NE(r["error"].get<std::string>().find(c.error), std::string::npos)
        << c.line.substr(0, 120) << " → " << r["error"];
  }
  json gauge = send({{"op", "object"}, {"name", "A"}});
  EXPECT_EQ(gauge["position"], json::array({1.0, 2.0, 3.0})) << "a refused place moves nothing";
  // Still the starting value, so neither the refused sets nor the refused Add calls touched it.
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "level"}})["value"], 3);
  EXPECT_EQ(send({{"op", "field"}, {"component", "Gauge"}, {"field", "speed"}})["value"], 1.5);
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "Level"}, {"kind", "int"}})["value"], 0);
  // One frame ran before the cases, so a single further step must give 2.
  EXPECT_EQ(send({{"op", "step"}, {"frames", 1}})["frame"], 2) << "no refused step or wait ran a frame";

  // The limits themselves are accepted.
  EXPECT_EQ(send({{"op", "step"}, {"frames", 2.0}})["frame"], 4);
  // The LL suffix gives the literal a 64-bit type, since 2147483648 does not fit an int before the
  // minus sign is applied.
  EXPECT_EQ(send({{"op", "set"}, {"component", "Gauge"}, {"field", "level"}, {"value", -2147483648LL}})["ok"], true);
  EXPECT_EQ(send({{"op", "prefs.set"}, {"key", "Level"}, {"kind", "int"}, {"value", 2147483647}})["ok"], true);
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "Level"}, {"kind", "int"}})["value"], 2147483647);
  // The reply carries the position after the move, so both ends of the range, 10000 and -10000,
  // are seen to be stored exactly.
  EXPECT_EQ(send({{"op", "place"}, {"object", "A"}, {"position", {10000, -10000, 0}}})["position"],
            json::array({10000.0, -10000.0, 0.0}));
}

}  // namespace
}  // namespace vm
