// The headless game in Python: `velmarsh._velmarsh.Game`, one game per object.
// Every call that runs frames lets go of the GIL, so games on several threads
// run at once.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

#include "FrameRenderer.h"
#include "GameView.h"
#include "ParkingGame.h"
#include "StepPool.h"
#include "driver/LevelRun.h"

namespace py = pybind11;
using namespace py::literals;

namespace vm {

namespace {

// Copies the values into a NumPy array that owns its memory, so the array outlives the view it was
// made from. Making it creates a Python object, so the GIL must be held.
template <class T, std::size_t N>
py::array_t<T> toArray(const std::array<T, N>& values) {
  py::array_t<T> out(static_cast<py::ssize_t>(N));
  std::memcpy(out.mutable_data(), values.data(), N * sizeof(T));
  return out;
}

// The caller must give a shape whose sides multiply to `values.size()`, since the copy takes its
// length from the vector and not from the shape. A 640 x 480 frame, for instance, holds 921600
// bytes for the shape {480, 640, 3}.
template <class T>
py::array_t<T> toArray(const std::vector<T>& values, std::vector<py::ssize_t> shape) {
  py::array_t<T> out(shape);
  // An empty vector may have a null `data()`, which memcpy must not be given even for zero bytes.
  if (!values.empty()) std::memcpy(out.mutable_data(), values.data(), values.size() * sizeof(T));
  return out;
}

/// A game together with how it is observed.
class PyGame {
 public:
  // The view is checked before anything changes, so refused view settings leave the running game,
  // its view and its renderer as they were.
  void reset(std::uint64_t seed, const ParkingGameSettings& settings, const ViewSettings& view) {
    if (view.rays < 0 || view.rays > 1024) throw std::invalid_argument("rays must lie in 0..1024");
    if (view.gridSize < 0 || view.gridSize > 256) throw std::invalid_argument("grid must lie in 0..256");
    // Written as "not more than 0" so that NaN, which fails every comparison, is refused too.
    if (!(view.rayLength > 0) || !(view.gridCell > 0))
      throw std::invalid_argument("ray_length and grid_cell must be more than 0");
    view_ = view;
    renderer_.reset();  // it draws the engine that is about to go
    // The guard takes the GIL back on leaving the function, also when the reset throws, so
    // pybind11 can turn the exception into a Python error.
    py::gil_scoped_release unlocked;
    game_.reset(seed, settings);
  }

  /// The game as its window draws it, width x height x 3 bytes; the window opens at the first call.
  /// The GIL is kept: the renderer's UI library has one context per process.
  py::array_t<std::uint8_t> render(int width, int height) {
    if (!game_.engine()) throw std::logic_error("render before reset");
    if (width < 16 || height < 16 || width > 4096 || height > 4096)
      throw std::invalid_argument("a frame is 16 to 4096 pixels wide and high");
    // The size counts only when the renderer is made. Until `reset` or `restore` drops it, later
    // calls draw in the same window, and the array's shape comes from the frame itself.
    if (!renderer_) renderer_ = std::make_unique<FrameRenderer>(*game_.engine(), width, height);
    const Frame frame = renderer_->frame();
    return toArray(frame.rgb, {frame.height, frame.width, 3});
  }

  /// What one step left behind.
  struct Outcome {
    GameView view;
    ParkingStatus status;
  };

  /// Checks an action where it enters from Python.
  static ParkingAction actionOf(float steer, float throttle, float brake) {
    // NaN fails both comparisons, so it is refused along with values out of range.
    for (float v : {steer, throttle, brake})
      if (!(v >= -1 && v <= 1)) throw std::invalid_argument("steer, throttle and brake must lie in -1..1");
    return {steer, throttle, brake};
  }

  /// One step and its view; runs without the GIL.
  Outcome advance(const ParkingAction& action) {
    // Nothing in here may touch a Python object: `step` calls it with the GIL released, and
    // PyStepper calls it from pool threads. The view and the status are read after the step, so
    // both describe the same moment.
    game_.step(action);
    GameView view = viewOf(*game_.engine(), view_);
    return {std::move(view), game_.status()};
  }

  // Builds the Python objects for an outcome, so it runs only once the GIL is held again.
  py::tuple result(const Outcome& o) const { return py::make_tuple(observation(o.view), statusOf(o.status, o.view)); }

  py::tuple step(float steer, float throttle, float brake) {
    const ParkingAction action = actionOf(steer, throttle, brake);
    // Declared outside the block so that it outlives the GIL release: the C++ work fills it
    // inside, and the Python tuple is built from it after the closing brace.
    Outcome outcome;
    {
      py::gil_scoped_release unlocked;
      outcome = advance(action);
    }
    return result(outcome);
  }

  // Like `step`, but the built-in driver picks the action, which comes first in the returned tuple
  // so that a caller can record what was done.
  py::tuple driverStep() {
    GameView view;
    ParkingStatus status;
    ParkingAction action;
    {
      py::gil_scoped_release unlocked;
      action = game_.driverStep();
      view = viewOf(*game_.engine(), view_);
      status = game_.status();
    }
    return py::make_tuple(py::make_tuple(action.steer, action.throttle, action.brake), observation(view),
                          statusOf(status, view));
  }

  py::tuple look() {
    if (!game_.engine()) throw std::logic_error("observation before reset");
    const GameView view = viewOf(*game_.engine(), view_);
    return py::make_tuple(observation(view), statusOf(game_.status(), view));
  }

  std::string hash() const { return game_.hash(); }
  std::size_t steps() const { return game_.steps(); }
  ParkingSnapshot snapshot() const { return game_.snapshot(); }
  // The renderer was made for the engine as it stood, so it goes first, as in `reset`. `view_` is
  // left alone: observations after a restore keep the rays and grid chosen at the last reset.
  void restore(const ParkingSnapshot& snapshot) {
    renderer_.reset();
    py::gil_scoped_release unlocked;
    game_.restore(snapshot);
  }

  /// The built-in driver plays the level from the start, as `--autoplay` does.
  py::dict autoplay(double timeLimit) {
    if (!game_.engine()) throw std::logic_error("autoplay before reset");
    // Only the settings are used, to tell `playLevel` which mode, submode and level to play. The
    // run then drives the engine directly and not through `game_.step`.
    const ParkingSnapshot s = game_.snapshot();
    LevelResult r;
    {
      py::gil_scoped_release unlocked;
      r = playLevel(*game_.engine(), s.settings.mode, s.settings.subMode, s.settings.level, timeLimit);
    }
    // The time is rounded to hundredths: 41.237 becomes 4123.7, then 4124, then 41.24. The hash is
    // passed on as it is.
    return py::dict("mode"_a = r.mode, "submode"_a = r.subMode, "level"_a = r.level, "result"_a = r.result,
                    "time"_a = std::round(r.time * 100) / 100, "stars"_a = r.stars, "score"_a = r.score,
                    "crashes"_a = r.crashes, "rewinds"_a = r.rewindsUsed, "heading"_a = r.parkingHeading,
                    "hash"_a = r.hash);
  }

 private:
  py::dict observation(const GameView& view) const {
    py::dict obs("car"_a = toArray(view.car), "goal"_a = toArray(view.goal),
                 "achieved_goal"_a = toArray(view.achievedGoal), "desired_goal"_a = toArray(view.desiredGoal));
    // The key is left out when no rays were asked for. `viewOf` sizes the vector from the same
    // `view_`, so the shape fits; entry 0 looks along the car's heading, and with 4 rays entry 1
    // looks to its right.
    if (view_.rays > 0) obs["rays"] = toArray(view.rays, {view_.rays});
    // The cells are stored row by row, row 0 farthest ahead and column 0 farthest left. With 5
    // cells of 0.5 a side, the middle index is 2, so row 0 lies 1.0 ahead of the car.
    if (view_.gridSize > 0) obs["grid"] = toArray(view.grid, {view_.gridSize, view_.gridSize});
    return obs;
  }

  static py::dict statusOf(const ParkingStatus& s, const GameView& view) {
    return py::dict("won"_a = s.won, "lost"_a = s.lost, "crashed"_a = s.crashed,
                    "checkpoints_passed"_a = s.checkpointsPassed, "checkpoints"_a = s.checkpointCount,
                    "level_time"_a = s.levelTime, "heading_tolerance"_a = view.headingTolerance);
  }

  ParkingGame game_;
  ViewSettings view_;
  // Must stay declared after `game_`: members are destroyed in reverse order, so the renderer goes
  // before the engine it draws.
  std::unique_ptr<FrameRenderer> renderer_;
};

/// Steps several games at once on a pool of threads, the GIL let go meanwhile.
class PyStepper {
 public:
  // Zero or a negative count still gives a pool of one thread.
  explicit PyStepper(int threads) : pool_(std::max(1, threads)) {}

  py::list step(const std::vector<PyGame*>& games,
                const py::array_t<float, py::array::c_style | py::array::forcecast>& actions) {
    if (actions.ndim() != 2 || actions.shape(0) != static_cast<py::ssize_t>(games.size()) || actions.shape(1) != 3)
      throw std::invalid_argument("actions must have the shape (games, 3)");
    // Two pool threads must not step the same game at once. The games [a, b, a] make a set of 2
    // against a list of 3 and are refused.
    if (std::set<PyGame*>(games.begin(), games.end()).size() != games.size())
      throw std::invalid_argument("a game may be stepped only once per call");
    // All rows are checked before any game moves, so one bad action refuses the whole call with no
    // game stepped.
    std::vector<ParkingAction> wanted;
    // `unchecked` skips the bounds tests on each access, so it relies on the shape test above.
    const auto a = actions.unchecked<2>();
    for (py::ssize_t i = 0; i < actions.shape(0); ++i) {
      if (!games[static_cast<std::size_t>(i)]) throw std::invalid_argument("a game is None");
      wanted.push_back(PyGame::actionOf(a(i, 0), a(i, 1), a(i, 2)));
    }
    // Sized up front so that each task writes only its own element and needs no lock. The results
    // are read right after `run`, which therefore must not return before every task is done.
    std::vector<PyGame::Outcome> outcomes(games.size());
    {
      py::gil_scoped_release unlocked;
      pool_.run(games.size(), [&](std::size_t i) { outcomes[i] = games[i]->advance(wanted[i]); });
    }
    py::list out;
    for (std::size_t i = 0; i < games.size(); ++i) out.append(games[i]->result(outcomes[i]));
    return out;
  }

 private:
  StepPool pool_;
};

// The pickled form is a flat tuple of 12 items that `snapshotFrom` reads by position: the seed,
// nine settings, the actions and the driver flags. A change here needs the same change there.
py::tuple snapshotState(const ParkingSnapshot& s) {
  py::list actions, byDriver;
  for (std::size_t i = 0; i < s.actions.size(); ++i) {
    actions.append(py::make_tuple(s.actions[i].steer, s.actions[i].throttle, s.actions[i].brake));
    byDriver.append(static_cast<bool>(s.byDriver[i]));
  }
  const ParkingGameSettings& g = s.settings;
  return py::make_tuple(s.seed, g.assetsDir.string(), g.mode, g.subMode, g.level, g.frameTime, g.framesPerStep,
                        g.startRight, g.startAhead, g.startTurn, actions, byDriver);
}

ParkingSnapshot snapshotFrom(const py::tuple& t) {
  if (t.size() != 12) throw std::invalid_argument("not a snapshot of a velmarsh game");
  ParkingSnapshot s;
  s.seed = t[0].cast<std::uint64_t>();
  ParkingGameSettings& g = s.settings;
  g.assetsDir = t[1].cast<std::string>();
  g.mode = t[2].cast<int>();
  g.subMode = t[3].cast<int>();
  g.level = t[4].cast<int>();
  g.frameTime = t[5].cast<double>();
  g.framesPerStep = t[6].cast<int>();
  g.startRight = t[7].cast<double>();
  g.startAhead = t[8].cast<double>();
  g.startTurn = t[9].cast<double>();
  for (const auto& a : t[10].cast<py::list>()) {
    const auto v = a.cast<std::tuple<float, float, float>>();
    s.actions.push_back({std::get<0>(v), std::get<1>(v), std::get<2>(v)});
  }
  for (const auto& d : t[11].cast<py::list>()) s.byDriver.push_back(d.cast<bool>());
  // Flag i belongs to action i, so lists of different lengths cannot be paired.
  if (s.actions.size() != s.byDriver.size()) throw std::invalid_argument("a damaged snapshot");
  return s;
}

}  // namespace

}  // namespace vm

// The name must match the extension module's file name, or Python cannot import it.
PYBIND11_MODULE(_velmarsh, m) {
  using namespace vm;
  m.doc() = "The Velmarsh game, headless and in-process.";
  m.attr("CAR_VALUES") = kCarValues;
  m.attr("GOAL_VALUES") = kGoalValues;
  m.attr("GOAL_VECTOR_VALUES") = kGoalVectorValues;
  m.attr("GRID_STEP") = kGridStep;

  // With the defaults a step runs 3 frames of 1/60 s, which is 0.05 s of game time, or 20 steps a
  // second.
  py::class_<ParkingGameSettings>(m, "GameSettings")
      .def(py::init([](const std::string& assetsDir, int mode, int subMode, int level, double frameTime,
                       int framesPerStep, double right, double ahead, double turn) {
             // Filled by member order, so reordering the struct's fields would put values in the
             // wrong place, often without a compile error.
             return ParkingGameSettings{assetsDir, mode, subMode, level, frameTime, framesPerStep, right, ahead, turn};
           }),
           "assets_dir"_a, "mode"_a = 1, "submode"_a = 1, "level"_a = 1, "frame_time"_a = 1.0 / 60.0,
           "frame_skip"_a = 3, "start_right"_a = 0.0, "start_ahead"_a = 0.0, "start_turn"_a = 0.0)
      .def_readonly("mode", &ParkingGameSettings::mode)
      .def_readonly("submode", &ParkingGameSettings::subMode)
      .def_readonly("level", &ParkingGameSettings::level)
      .def_readonly("frame_time", &ParkingGameSettings::frameTime)
      .def_readonly("frame_skip", &ParkingGameSettings::framesPerStep);

  py::class_<ViewSettings>(m, "ViewSettings")
      .def(py::init([](int rays, float rayLength, int grid, float gridCell) {
             // Also filled by member order. The limits are not checked here but in
             // `PyGame::reset`.
             return ViewSettings{rays, rayLength, grid, gridCell};
           }),
           "rays"_a = 0, "ray_length"_a = 20.0f, "grid"_a = 0, "grid_cell"_a = 0.5f);

  // Has no constructor for Python: a snapshot comes from `Game.snapshot()` or from unpickling.
  py::class_<ParkingSnapshot>(m, "Snapshot",
                              "A moment of a game's run: its seed, settings and the steps since the reset.")
      .def_property_readonly("seed", [](const ParkingSnapshot& s) { return s.seed; })
      .def_property_readonly("steps", [](const ParkingSnapshot& s) { return s.actions.size(); })
      .def(py::pickle([](const ParkingSnapshot& s) { return snapshotState(s); },
                      [](const py::tuple& t) { return snapshotFrom(t); }));

  py::class_<PyGame>(m, "Game", "One headless game of a level.")
      .def(py::init<>())
      .def("reset", &PyGame::reset, "seed"_a, "settings"_a, "view"_a)
      .def("step", &PyGame::step, "steer"_a, "throttle"_a, "brake"_a, "Runs one step; returns (observation, status).")
      .def("driver_step", &PyGame::driverStep,
           "Runs one step with the built-in driver; returns (action, observation, status).")
      .def("look", &PyGame::look, "The observation and status as they stand.")
      .def("render", &PyGame::render, "width"_a, "height"_a)
      .def("hash", &PyGame::hash)
      .def_property_readonly("steps", &PyGame::steps)
      .def("snapshot", &PyGame::snapshot)
      .def("restore", &PyGame::restore, "snapshot"_a)
      .def("autoplay", &PyGame::autoplay, "time_limit"_a = 300.0);

  py::class_<PyStepper>(m, "Stepper", "Threads that step several games at once.")
      .def(py::init<int>(), "threads"_a)
      .def("step", &PyStepper::step, "games"_a, "actions"_a,
           "Runs one step of each game with its row of actions; returns a list of (observation, status).");
}
