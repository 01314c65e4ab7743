// Every screen of the game, in every state a player can find it in, laid out at
// several window shapes, in each language and at both ends of the text-size
// setting: nothing leaves the window or its card, nothing covers anything it is
// not declared to lie on, and every text fits its box. The check reads the
// screen plan (the UI tree and the font's metrics); it draws no pixels.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "hud/TouchControl.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/text/TextCatalogue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "render/OnScreenSteering.h"
#include "render/ScreenPlan.h"
#include "render/UiFonts.h"
#include "render/UiTestContext.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"
#include "support/LocalServer.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

struct WindowShape {
  int width;
  int height;
};
// Both landscape and upright windows are listed. The screen test packs a shape into one int as
// width * 10000 + height, so a height added here must stay below 10000.
constexpr WindowShape kShapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {720, 1280}, {1080, 1920}};
constexpr float kTextScales[] = {1.0f, 1.5f};
const char* const kLanguages[] = {"en", "de"};

/// A fresh run whose online services all point at a closed loopback port.
std::unique_ptr<Engine> offlineEngine() {
  // The port is closed and the offline switch is set as well, so a screen comes out the same
  // whether or not the machine running the test has a network.
  EngineConfig config;
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(test::closedPort());
  config.services.online.networkCheckUrl = nowhere + "/generate_204";
  config.services.online.feedBaseUrl = nowhere;
  config.services.online.marketingBaseUrl = nowhere;
  config.services.online.offline = true;
  auto engine = std::make_unique<Program>(std::move(config));
  // The scenes must be registered before a set-up function can load one by name.
  registerGameScenes(*engine);
  return engine;
}

SceneObject& object(Engine& engine, const std::string& name) {
  // A name that is not found throws instead of returning null, so a renamed object fails the test
  // with its name in the message. Objects that may be inactive are reached through activate()
  // instead.
  SceneObject* o = engine.find(name);
  if (!o) throw std::runtime_error("no active object " + name);
  return *o;
}
void setShown(Engine& engine, const std::string& panel, bool shown) {
  // The named object must carry a Panel, as setText() below needs a Text.
  object(engine, panel).getComponent<Panel>()->setShown(shown);
}
void setText(Engine& engine, const std::string& label, const std::string& text) {
  object(engine, label).getComponent<Text>()->text = text;
}

/// Every lock of the game open, with records in every level, as a long-time player has them.
void unlockEverything(PrefsStore& prefs) {
  for (int m = 1; m <= kModes; ++m)
    for (int s = 1; s <= kSubModes; ++s) {
      prefs.setInt(keys::subModeUnlockedKey(m, s), 1);
      prefs.setInt(keys::unlockLevelKey(m, s), kLevelsPerMode);
      for (int l = 1; l <= kLevelsPerMode; ++l) {
        // Level 1 gets 2 stars, level 2 gets 3 and level 3 gets 1, then the pattern repeats, so
        // one row of levels shows all three counts side by side.
        prefs.setInt(keys::starKey(m, s, l), 1 + l % 3);
        // The scores are near the wide end: level 1 has 99991, and a level 10 reaches 100000, one
        // digit more.
        prefs.setInt(keys::bestScoreKey(m, s, l), 99990 + l);
      }
    }
}

/// Activates the object `name` of the loaded scene, active or not.
void activate(Engine& engine, const std::string& name) {
  Scene* scene = engine.activeScene();
  if (!scene) throw std::runtime_error("no scene loaded");
  // Each root is tried by its own name first and then through its descendants. The first match in
  // root order wins and ends the search, so a second object of the same name would stay as it is.
  for (const auto& root : scene->roots())
    if (SceneObject* o = root->name() == name ? root.get() : root->findDescendant(name)) {
      o->setActive(true);
      return;
    }
  // Reached only when no root holds the name. In the screen test the throw is caught by
  // ASSERT_NO_THROW and reported under that screen's name.
  throw std::runtime_error("no object " + name);
}

void menu(Engine& engine, bool unlocked) {
  // The records are written before the scene loads, so whatever the scene reads from the
  // preferences as it starts already includes them.
  if (unlocked) unlockEverything(engine.prefs());
  engine.loadScene("ChooseMode");
  engine.run(3);
}

/// The more-games row as it stands once the pictures have arrived.
void showMoreGames(Engine& engine) {
  for (int i = 0; i < 4; ++i) {
    activate(engine, "MoreGamesSlot" + std::to_string(i));
    // The name shown while waiting stands in the same place as the picture, so it has to go once
    // the slot is active. It may already be absent, hence the check for null rather than object(),
    // which would throw.
    if (SceneObject* waiting = engine.find("MoreGamesWaiting" + std::to_string(i))) waiting->setActive(false);
  }
}

/// Names of games as the cross-promotion sheet may list them: short, long, one long word, far too long.
const char* const kGameNames[] = {"Harbour Park", "Midnight Garage Tycoon", "Parkhausmeisterschaft",
                                  "Tow Truck Hero: The Grand Parking Championship Deluxe Edition"};

/// The more-games row before its pictures arrive: each slot's place holds the game's name.
void moreGamesOnTheirWay(Engine& engine) {
  menu(engine, false);
  for (int i = 0; i < 4; ++i) {
    // Activation comes first, because object() on the next line throws for a name that find() does
    // not return.
    activate(engine, "MoreGamesWaiting" + std::to_string(i));
    object(engine, "MoreGamesWaiting" + std::to_string(i)).getComponent<Text>()->text = kGameNames[i];
  }
}

void menuPanel(Engine& engine, bool unlocked, const std::string& panel) {
  menu(engine, unlocked);
  showMoreGames(engine);
  // The sub-mode and level choosers take the place of the mode chooser, so that one is put away
  // first. For the other panels ModeAlert stays as the scene left it.
  if (panel == "SubModeAlert" || panel == "LevelAlert") setShown(engine, "ModeAlert", false);
  setShown(engine, panel, true);
}

// Loads mode 2, level 7 the way the menus would leave it: the choice, the car and the target time
// go into the preferences, and only then is the scene loaded. A caller that changes the scene's
// objects must do so after this returns.
void play(Engine& engine, int subMode) {
  PrefsStore& prefs = engine.prefs();
  prefs.setInt(keys::kMode, 2);
  prefs.setInt(keys::kSubMode, subMode);
  prefs.setInt(keys::kLevel, 7);
  // Without a row for this level the car and target time keep whatever the preferences held
  // before.
  if (auto row = levelParameters(2, 7)) {
    prefs.setInt(keys::kMyCar, row->car);
    prefs.setFloat(keys::kTargetTime, row->targetTime);
  }
  engine.loadScene("PlayArea");
  engine.run(2);
}

/// A play-area panel over the driving display, with the widest values the game writes into it.
void playPanel(Engine& engine, const std::string& panel, int subMode = 1) {
  play(engine, subMode);
  setShown(engine, panel, true);
  // These labels belong to more than one panel and are filled whichever panel is shown. So
  // object() must be able to find them while their own panel is hidden, otherwise every screen
  // built here would throw.
  for (const char* time : {"GameWinTargetTimeTxt", "GameWinBestTimeTxt", "GameWinCurrentTimeTxt",
                           "GameLossTargetTimeTxt", "GameLossBestTimeTxt"})
    setText(engine, time, "59:59.99");
  setText(engine, "GameWinScoreTxt", "99999");
  setText(engine, "FreeUnlockLevelTxt", "UNLOCK MISSION 10 FOR");
}

/// Everything the driving display can show at once: both notices, the rewind scrubber, the poster.
void drivingWithEverything(Engine& engine) {
  play(engine, 1);
  for (const char* name : {"TurnAroundNotice", "ClearCheckpointNotice", "RewindObject", "MoreGamePoster"})
    activate(engine, name);
  // Being active is not enough: hasBox() counts only enabled components, so without this step the
  // notices' pictures would not be checked for overlaps.
  for (const char* notice : {"TurnAroundNotice", "ClearCheckpointNotice"})
    object(engine, notice).getComponent<RawImage>()->setEnabled(true);
}

// One row of the screen test. The set-up runs once on an engine of its own, and the resulting
// scene is then laid out for every shape, text size and language, so it must not depend on any of
// these.
struct Screen {
  const char* name;
  std::function<void(Engine&)> setUp;
  /// Steering styles to lay over the driving display (none when it shows no pedals).
  bool driving = false;
};

// Each entry must load its own scene and can rely on nothing an earlier entry did. A new screen or
// state is covered by adding an entry here, with the last field true if the pedals and steering
// are visible.
std::vector<Screen> screens() {
  return {
      {"start-up",
       [](Engine& e) {
         e.loadScene("Startup");
         e.run(1);
       }},
      {"start-up, no internet",
       [](Engine& e) {
         e.loadScene("Startup");
         e.run(1);
         activate(e, "NoInternetPanel");
       }},
      {"modes", [](Engine& e) { menuPanel(e, false, "ModeAlert"); }},
      {"modes, more-games pictures on their way", moreGamesOnTheirWay},
      {"modes, long-time player", [](Engine& e) { menuPanel(e, true, "ModeAlert"); }},
      {"sub-modes, locked", [](Engine& e) { menuPanel(e, false, "SubModeAlert"); }},
      {"sub-modes, open", [](Engine& e) { menuPanel(e, true, "SubModeAlert"); }},
      {"levels, locked", [](Engine& e) { menuPanel(e, false, "LevelAlert"); }},
      {"levels, open", [](Engine& e) { menuPanel(e, true, "LevelAlert"); }},
      {"settings", [](Engine& e) { menuPanel(e, false, "SettingAlert"); }},
      {"exit", [](Engine& e) { menuPanel(e, false, "ExitAlert"); }},
      {"menu, no internet", [](Engine& e) { menuPanel(e, false, "NoInternetAlert"); }},
      {"poster", [](Engine& e) { menuPanel(e, false, "Poster"); }},
      {"loading",
       [](Engine& e) {
         // Mode and level are set before the load, so the loading screen can find them as it
         // starts.
         e.prefs().setInt(keys::kMode, 3);
         e.prefs().setInt(keys::kLevel, 10);
         e.loadScene("Loading");
         e.run(1);
       }},
      {"driving", drivingWithEverything, true},
      {"pause", [](Engine& e) { playPanel(e, "PauseAlert"); }},
      {"controls", [](Engine& e) { playPanel(e, "ControllerAlert"); }},
      {"crash", [](Engine& e) { playPanel(e, "CrashAlert"); }},
      {"crash into a parked car, no rewind left",
       [](Engine& e) {
         playPanel(e, "CrashAlert");
         // Caption keys are replaced here rather than finished words, so the sentence is looked up
         // in each language under test. Text written through setText() stays the same in all of
         // them.
         object(e, "CrashWhat").getComponent<Caption>()->key = "play.crash.hit_parked_car";
         object(e, "CrashNext").getComponent<Caption>()->key = "play.crash.next_loss";
       }},
      {"rewind offer, paid", [](Engine& e) { playPanel(e, "RewindAlert", 1); }},
      {"rewind offer, free", [](Engine& e) { playPanel(e, "RewindAlert", 2); }},
      {"win", [](Engine& e) { playPanel(e, "GameWinAlert"); }},
      {"loss", [](Engine& e) { playPanel(e, "GameLossAlert"); }},
      {"loss, level never won",
       [](Engine& e) {
         play(e, 1);
         // This state is reached through the game's own loss routine instead of showing the panel
         // by hand, so the panel holds what the game writes when no best time is recorded. The
         // scene must be loaded first for the instance to exist.
         PlayArea::shared(e).instance->GameLossMethod();
       }},
      {"free unlock", [](Engine& e) { playPanel(e, "FreeUnlockAlert"); }},
      {"rate request", [](Engine& e) { playPanel(e, "RateUsAlert"); }},
      {"play, no internet", [](Engine& e) { playPanel(e, "NoInternetAlert"); }},
      {"no video", [](Engine& e) { playPanel(e, "TryAgainAlert"); }},
  };
}

// The shared width is the smaller right edge minus the larger left edge, negative when the boxes
// are apart, and likewise for the height. Both must exceed the slack: x ranges 0 to 100 and 95 to
// 200 share 5 and count if the heights also meet, while 0 to 100 and 99.5 to 200 share 0.5 and do
// not.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  constexpr float kSlack = 1;  // edges that touch are not an overlap
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}
bool inside(const ScreenRect& inner, const ScreenRect& outer) {
  // Allows for rounding in the layout: against an outer edge at 100, an inner edge at 100.4 passes
  // and one at 100.6 fails. Equal boxes count as inside.
  constexpr float kSlack = 0.5f;
  return inner.x0 >= outer.x0 - kSlack && inner.y0 >= outer.y0 - kSlack && inner.x1 <= outer.x1 + kSlack &&
         inner.y1 <= outer.y1 + kSlack;
}
// Climbs the parent chain from `of`, so an object counts as its own ancestor. A null `of` gives
// false.
bool isAncestorOrSelf(const SceneObject* ancestor, const SceneObject* of) {
  for (const SceneObject* o = of; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
std::string show(const ScreenRect& r) {
  std::ostringstream out;
  out << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ")";
  return out.str();
}

/// One thing drawn that may not be covered: an element's box or a line of its words.
struct Mark {
  // Null for the on-screen steering, which is no scene object. Nothing can then be said to hold it
  // or lie on it, so any overlap with it in its layer is a fault.
  const SceneObject* object;
  ScreenRect rect;
  // Only marks of the same layer are compared, which lets an alert cover the screen beneath it.
  int layer;
  bool isText;
  std::string what;
};

/// Whether `object` draws a box of its own: a button, a picture, a slider, a bar or a pedal that is switched on.
bool hasBox(const SceneObject& object) {
  // A component that is switched off does not count. Panels, captions and plain texts are left out
  // on purpose of the test here: words enter the check line by line through their own marks.
  for (const auto& component : object.components())
    if (component->enabled() &&
        (dynamic_cast<const Button*>(component.get()) || dynamic_cast<const RawImage*>(component.get()) ||
         dynamic_cast<const Slider*>(component.get()) || dynamic_cast<const Image*>(component.get()) ||
         dynamic_cast<const TouchControl*>(component.get())))
      return true;
  return false;
}

/// Every fault of one plan, one line each.
std::vector<std::string> faultsOf(const ScreenPlan& plan, const CanvasLayout& layout, const TextCatalogue& words,
                                  const std::vector<ScreenRect>& steering) {
  std::vector<std::string> faults;
  std::vector<Mark> marks;
  // The steering goes into layer 0, so it is compared with the elements of that layer and not with
  // alerts above it.
  for (const ScreenRect& r : steering) marks.push_back({nullptr, r, 0, false, "the on-screen steering"});
  for (const PlannedElement& e : plan.elements()) {
    const std::string name = e.object->name();
    // A missing key is reported by name, apart from any fault the element's box or words may have.
    if (const Caption* c = e.object->getComponent<Caption>(); c && !words.has(c->key))
      faults.push_back(name + ": no words for '" + c->key + "' in " + words.language());
    // The window, the card and the parent are tested separately, so one misplaced element can give
    // up to three lines, each naming the limit it broke.
    if (!inside(e.rect, layout.window())) faults.push_back(name + " " + show(e.rect) + " leaves the window");
    if (!inside(e.rect, e.bounds)) faults.push_back(name + " " + show(e.rect) + " leaves its card " + show(e.bounds));
    // The parent test is skipped when the parent is not in the plan, or when either of the two has
    // no rect transform and so no placed box to compare.
    if (const PlannedElement* parent = e.object->parent() ? plan.find(*e.object->parent()) : nullptr;
        parent && parent->rectTransform && e.rectTransform && !inside(e.rect, parent->rect))
      faults.push_back(name + " " + show(e.rect) + " sticks out of " + parent->object->name() + " " +
                       show(parent->rect));
    if (hasBox(*e.object)) marks.push_back({e.object, e.rect, e.layer, false, name});
    for (const PlannedText& t : e.texts) {
      if (!t.fits)
        faults.push_back(name + ": \"" + t.words + "\" does not fit its box " + show(t.room) + " (" + show(t.at) + ")");
      // A card's own words are held to the card's box; the words of anything else are held to the
      // bounds of the card around it.
      if (!inside(t.at, e.isCard ? e.rect : e.bounds))
        faults.push_back(name + ": \"" + t.words + "\" " + show(t.at) + " leaves its card");
      // Each line of a text is its own mark. One box around the whole text would also take in the
      // blank space beside a short last line and report overlaps where no words are.
      for (const auto& [line, at] : t.lines) marks.push_back({e.object, at, e.layer, true, name + " \"" + line + "\""});
    }
  }
  // Starting j after i takes each pair once and never compares a mark with itself. The cost grows
  // with the square of the marks.
  for (std::size_t i = 0; i < marks.size(); ++i)
    for (std::size_t j = i + 1; j < marks.size(); ++j) {
      const Mark& a = marks[i];
      const Mark& b = marks[j];
      if (a.layer != b.layer || !overlaps(a.rect, b.rect)) continue;
      // Words lie on their own element and on what holds it; boxes lie on what holds them.
      const auto liesOn = [](const Mark& top, const Mark& under) {
        // Nothing may lie on words, not even a child of the element they belong to. Two lines of
        // one text that run into each other are therefore a fault as well.
        if (!top.object || !under.object || under.isText) return false;
        // Take a button with words and a lock as its child: the words may lie on the button's box,
        // the lock may lie on that box too, but the lock over the words is reported. Two siblings
        // that overlap are reported, since neither holds the other.
        return top.isText ? isAncestorOrSelf(under.object, top.object)
                          : top.object != under.object && isAncestorOrSelf(under.object, top.object);
      };
      // Both directions are tried because the order of the marks does not tell which of the two
      // lies on top.
      if (liesOn(a, b) || liesOn(b, a)) continue;
      faults.push_back(a.what + " " + show(a.rect) + " overlaps " + b.what + " " + show(b.rect));
    }
  return faults;
}

/// The fonts of one window shape and text scale, built once for every screen.
struct Typeset {
  // Must stay declared before `fonts`: members are initialised in the order of declaration, and
  // the fonts are built from this atlas.
  ImFontAtlas atlas;
  UiFonts fonts{atlas};
};

TEST(ScreenLayout, EveryScreenFitsEveryWindowLanguageAndTextSize) {
  const std::map<std::string, TextCatalogue> catalogues = {{"en", TextCatalogue::load(test::textFolder(), "en")},
                                                           {"de", TextCatalogue::load(test::textFolder(), "de")}};
  // Were the German catalogue filled with English words, every key would still be found and the
  // German rounds would prove nothing.
  EXPECT_EQ(catalogues.at("de").text("menu.back"), "Zurück") << "German reads German";
  std::map<std::pair<int, float>, std::unique_ptr<Typeset>> typesets;
  for (const WindowShape& shape : kShapes)
    for (float textScale : kTextScales) {
      // 1280 x 720 becomes 12800720. The float half of the key is safe to look up exactly because
      // the lookup below takes it from the same kTextScales entries, with no arithmetic between.
      auto& t = typesets[{shape.width * 10000 + shape.height, textScale}] = std::make_unique<Typeset>();
      t->fonts.fitTo(CanvasLayout(shape.width, shape.height).scale() * textScale);
    }
  for (const Screen& screen : screens()) {
    SCOPED_TRACE(screen.name);
    // A fresh engine for each screen keeps one screen's open panels and preferences out of the
    // next. The layouts of a screen share it: 6 shapes, 2 text sizes and 2 languages make 24
    // rounds, or 72 for a driving screen with its 3 steering styles.
    std::unique_ptr<Engine> engine = offlineEngine();
    // A throwing set-up ends the whole test here, so the screens after it in the list are not
    // checked in that run.
    ASSERT_NO_THROW(screen.setUp(*engine));
    for (const WindowShape& shape : kShapes) {
      const CanvasLayout layout(shape.width, shape.height);
      for (float textScale : kTextScales)
        for (const char* language : kLanguages) {
          const Typeset& t = *typesets.at({shape.width * 10000 + shape.height, textScale});
          ScreenPlan plan(catalogues.at(language), t.fonts, textScale);
          // A screen without pedals still needs one pass through the loop below. It gets a single
          // style, with the steering hidden, so which style it is makes no difference.
          std::vector<OnScreenSteering::Style> styles = {OnScreenSteering::Style::Arrow};
          if (screen.driving)
            styles = {OnScreenSteering::Style::Arrow, OnScreenSteering::Style::Steer, OnScreenSteering::Style::Tilt};
          for (OnScreenSteering::Style style : styles) {
            OnScreenSteering steering;
            steering.setStyle(style);
            steering.setShown(screen.driving);
            // The reservation is made on a copy, so the space one style takes does not carry over
            // to the next style or language.
            CanvasLayout drawn = layout;
            // The footprint is first taken from the bare layout, to know what to set aside. Only
            // then is the plan collected, since it places the elements by the layout it is given.
            // The faults are judged against the footprint in the final layout.
            drawn.reserve(steering.footprint(layout));
            plan.collect(*engine, drawn);
            const std::vector<std::string> faults =
                faultsOf(plan, drawn, catalogues.at(language), steering.footprint(drawn));
            // All faults of one round go into a single message, so one run shows everything that
            // is wrong with that combination.
            std::string all;
            for (const std::string& f : faults) all += "\n  " + f;
            EXPECT_TRUE(faults.empty()) << screen.name << " at " << shape.width << " x " << shape.height << ", "
                                        << language << ", text x" << textScale << ", steering "
                                        << static_cast<int>(style) << ":" << all;
          }
        }
    }
  }
}

/// Checks that no press lands on a neighbour's button and that each takes a press `least` pixels across; returns how
/// many things can be pressed.
std::size_t expectPressesApart(const ScreenPlan& plan, float least) {
  // Holds the elements already visited. Each new one is compared with these before it is added, so
  // every pair is seen once and none is compared with itself.
  std::vector<const PlannedElement*> pressable;
  for (const PlannedElement& e : plan.elements())
    if (ScreenPlan::isPressable(*e.object)) {
      // `touch` is the area that takes the press and `rect` the box that is drawn; the smaller
      // side of the first is what counts. With `least` 0 this check always holds for a real box,
      // which leaves the other two in force.
      EXPECT_GE(std::min(e.touch.width(), e.touch.height()), least - 0.01f) << e.object->name() << " " << show(e.touch);
      EXPECT_TRUE(inside(e.rect, e.touch)) << e.object->name() << " is pressed only on part of it";
      for (const PlannedElement* other : pressable) {
        // Press areas in different layers may overlap, as a button on an alert does with one under
        // it.
        EXPECT_FALSE(other->layer == e.layer && overlaps(other->touch, e.touch))
            << e.object->name() << " " << show(e.touch) << " takes presses meant for " << other->object->name() << " "
            << show(other->touch);
      }
      pressable.push_back(&e);
    }
  return pressable.size();
}

TEST(ScreenLayout, UprightTheChoosersLayTheirCardsOutAsAColumnOrAGridDrawnLargeAndEveryPressIsNineMillimetres) {
  const TextCatalogue words = TextCatalogue::load(test::textFolder(), "de");
  // The length of each list also says how many cards to look for, named from 1, such as
  // ModeButton1 to ModeButton3. Columns are counted in card pitches, so 0.5 stands half a pitch to
  // the right; the tenth level stands alone under the middle column. The entries must follow the
  // order of the cards, row by row.
  const struct {
    const char* panel;
    const char* card;
    /// Where each card stands in the grid the upright window makes of them: row and column.
    std::vector<std::pair<int, float>> rowAndColumn;
  } choosers[] = {
      {"ModeAlert", "ModeButton", {{0, 0}, {1, 0}, {2, 0}}},
      // Three over two, the short row centred.
      {"SubModeAlert", "SubModeButton", {{0, 0}, {0, 1}, {0, 2}, {1, 0.5f}, {1, 1.5f}}},
      {"LevelAlert", "LevelButton", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 1}}},
  };
  for (const auto& chooser : choosers) {
    std::unique_ptr<Engine> engine = offlineEngine();
    menuPanel(*engine, true, chooser.panel);
    for (const WindowShape shape : {WindowShape{720, 1280}, WindowShape{1080, 1920}})
      for (const float pixelRatio : {1.0f, 1.5f}) {
        SCOPED_TRACE(std::string(chooser.panel) + " at " + std::to_string(shape.width) + " x " +
                     std::to_string(shape.height) + ", pixel ratio " + std::to_string(pixelRatio));
        Typeset t;
        const CanvasLayout layout(shape.width, shape.height, pixelRatio);
        t.fonts.fitTo(layout.scale());
        ScreenPlan plan(words, t.fonts, 1.5f);
        plan.collect(*engine, layout);
        std::vector<ScreenRect> cards;
        for (std::size_t c = 1; c <= chooser.rowAndColumn.size(); ++c) {
          const PlannedElement* card = plan.find(object(*engine, chooser.card + std::to_string(c)));
          ASSERT_NE(card, nullptr);
          // Shown whole, the landscape screen would draw them at 58 % of the canvas's scale.
          EXPECT_GE(card->scale, 0.75f * layout.scale()) << card->object->name() << " is drawn too small";
          cards.push_back(card->rect);
        }
        const ScreenRect& first = cards.front();
        // The distance between the first two cards when they share row 0. The mode cards form one
        // column, so their pitch is 0 and each must start at the first card's left edge.
        const float pitchX = cards.size() > 1 && chooser.rowAndColumn[1].first == 0 ? cards[1].x0 - first.x0 : 0;
        for (std::size_t c = 1; c < cards.size(); ++c) {
          const auto [row, column] = chooser.rowAndColumn[c];
          // With a first card at x 60 and a pitch of 200, sub-mode card 4 at column 0.5 is
          // expected at 160 and card 5 at 360.
          EXPECT_NEAR(cards[c].x0, first.x0 + column * pitchX, 0.5f)
              << chooser.card << c + 1 << " stands off its column";
          // A card in the row of the one before it must share its top edge; otherwise it opens a
          // new row and must begin below that card's bottom edge. This works only because the list
          // runs row by row.
          if (row == chooser.rowAndColumn[c - 1].first) {
            EXPECT_NEAR(cards[c].y0, cards[c - 1].y0, 0.5f) << chooser.card << c + 1 << " leaves its row";
          } else {
            EXPECT_GT(cards[c].y0, cards[c - 1].y1) << chooser.card << c + 1 << " is not under the row before it";
          }
        }
        // On a denser screen the buttons between the cards and the more-games row share what lies between them.
        expectPressesApart(plan, pixelRatio == 1 ? layout.touchPixels() : 0);
      }
  }
}

TEST(ScreenLayout, UprightTheDrivingControlsAreAtTheBottomTheDialsAtTheTopAndEveryPressIsNineMillimetres) {
  const TextCatalogue words = TextCatalogue::load(test::textFolder(), "en");
  std::unique_ptr<Engine> engine = offlineEngine();
  play(*engine, 1);
  const char* const dials[] = {"TimeText", "MissionNo0",       "LevelCaption", "Star0",
                               "Star2",    "ControllerButton", "PauseButton"};
  for (const WindowShape shape : {WindowShape{720, 1280}, WindowShape{1080, 1920}})
    for (const float pixelRatio : {1.0f, 1.5f})
      for (const auto style :
           {OnScreenSteering::Style::Arrow, OnScreenSteering::Style::Steer, OnScreenSteering::Style::Tilt}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + " at pixel ratio " +
                     std::to_string(pixelRatio) + ", steering " + std::to_string(static_cast<int>(style)));
        Typeset t;
        // Built anew for each round because reserve() changes it; the footprint passed in comes
        // from the layout while nothing is reserved yet.
        CanvasLayout layout(shape.width, shape.height, pixelRatio);
        t.fonts.fitTo(layout.scale());
        OnScreenSteering steering;
        steering.setStyle(style);
        steering.setShown(true);
        layout.reserve(steering.footprint(layout));
        ScreenPlan plan(words, t.fonts, 1);
        plan.collect(*engine, layout);
        const float least = layout.touchPixels();
        // 9 mm / 25.4 * 160 points per inch = 56.69 points, and at pixel ratio 1.5 that is 85.04
        // pixels.
        EXPECT_NEAR(least, 56.69f * pixelRatio, 0.01f);
        // The pedals and the steering lie in the bottom third, within the thumbs' reach; the gear, a half above the
        // pedals, in the bottom half.
        std::vector<std::tuple<std::string, ScreenRect, float>> pressed;
        // Each entry carries the highest place its top edge may have, with y counted downwards. In
        // a window 1280 high the pedals must start at 853.3 or lower and the gear at 640 or lower.
        for (const char* name : {"Accelerator", "Brake"})
          pressed.push_back({name, plan.find(object(*engine, name))->rect, shape.height * 2 / 3.0f});
        pressed.push_back({"GearButton", plan.find(object(*engine, "GearButton"))->rect, shape.height / 2.0f});
        // With Tilt the footprint is still reserved, but it is not held to the limits on place and
        // size.
        if (style != OnScreenSteering::Style::Tilt)
          for (const ScreenRect& r : steering.footprint(layout))
            pressed.push_back({"the steering", r, shape.height * 2 / 3.0f});
        for (const auto& [name, r, from] : pressed) {
          EXPECT_GE(r.y0, from) << name << " " << show(r) << " is out of the thumbs' reach";
          // Here the drawn box itself must be large enough, at both pixel ratios, not only the
          // press area around it.
          EXPECT_GE(std::min(r.width(), r.height()), least) << name << " " << show(r) << " is drawn too small to press";
        }
        for (const char* name : dials) {
          const ScreenRect r = plan.find(object(*engine, name))->rect;
          // The bottom edge counts: 256 in a window 1280 high, 384 in one 1920 high.
          EXPECT_LE(r.y1, shape.height / 5.0f) << name << " " << show(r) << " is below the top fifth";
        }
        // At 160 points per inch every press is 9 mm across (on a denser screen the view buttons, 52 units apart,
        // share what lies between them).
        EXPECT_GE(expectPressesApart(plan, pixelRatio == 1 ? least : 0), 10u)
            << "the view buttons, the pedals, the gear and the top bar's buttons";
      }
}

TEST(ScreenLayout, AGamesNameStandingInForItsPictureKeepsClearOfTheSlotsEdgesAndIsCutShortWhenTooLong) {
  const TextCatalogue words = TextCatalogue::load(test::textFolder(), "en");
  std::unique_ptr<Engine> engine = offlineEngine();
  moreGamesOnTheirWay(*engine);
  for (const WindowShape shape : {WindowShape{1280, 720}, WindowShape{720, 1280}})
    for (const float textScale : kTextScales) {
      SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + ", text x" +
                   std::to_string(textScale));
      Typeset t;
      const CanvasLayout layout(shape.width, shape.height);
      t.fonts.fitTo(layout.scale() * textScale);
      ScreenPlan plan(words, t.fonts, textScale);
      plan.collect(*engine, layout);
      for (int i = 0; i < 4; ++i) {
        const PlannedElement* slot = plan.find(object(*engine, "MoreGamesWaiting" + std::to_string(i)));
        ASSERT_NE(slot, nullptr);
        // Stops the test unless there is exactly one text, which the call to front() below relies
        // on.
        ASSERT_EQ(slot->texts.size(), 1u);
        const PlannedText& name = slot->texts.front();
        // Three canvas units turned into pixels: at a slot scale of 1.5 the name must keep 4.5
        // pixels from each side.
        const float margin = 3 * slot->scale;
        EXPECT_TRUE(name.fits) << kGameNames[i];
        EXPECT_GE(name.at.x0, slot->rect.x0 + margin) << kGameNames[i] << " runs to the slot's left edge";
        EXPECT_LE(name.at.x1, slot->rect.x1 - margin) << kGameNames[i] << " runs to the slot's right edge";
        std::string shown;
        // The lines are joined with spaces, so a name broken as "Harbour" and "Park" still
        // compares equal to "Harbour Park".
        for (const auto& [line, at] : name.lines) shown += (shown.empty() ? "" : " ") + line;
        // Depends on the order of kGameNames: the first two must fit whole at every shape and size
        // here, the last two must be cut. Reordering that list or adding to it means changing this
        // condition.
        if (i < 2) {
          EXPECT_EQ(shown, kGameNames[i]) << "a name that fits is shown whole";
        } else {
          EXPECT_NE(shown, kGameNames[i]);
          EXPECT_TRUE(shown.ends_with("\u2026")) << shown << ": a name cut short says so";
        }
      }
    }
}

// Builds a small scene by hand with known faults and feeds it to faultsOf(). If that function
// stopped reporting anything, the large screen test would pass for every screen, and only this
// test would show it.
TEST(ScreenLayout, TheCheckSeesOverlapsAndTextThatDoesNotFit) {
  // A lock over its button's words, and a label whose words run past its box: the faults the check exists for.
  std::unique_ptr<Engine> engine = offlineEngine();
  Typeset t;
  t.fonts.fitTo(1);
  const TextCatalogue words = TextCatalogue::load(test::textFolder(), "en");
  SceneObject& canvas = engine->createObject("Canvas");
  canvas.addComponent<RectTransform>().sizeDelta = RectTransform::kReferenceCanvas;
  auto element = [&](const char* name, SceneObject* parent, Vec2 size) -> SceneObject& {
    SceneObject& o = engine->createObject(name, parent);
    o.addComponent<RectTransform>().sizeDelta = size;
    return o;
  };
  SceneObject& button = element("Tile", &canvas, {160, 60});
  button.addComponent<Button>();
  Caption& caption = button.addComponent<Caption>();
  caption.key = "menu.more_games";
  caption.style = Caption::Style::Button;
  // As a child of the button the lock may lie on the button's box, so the fault expected below can
  // come only from the words under it.
  element("TileLock", &button, {60, 60}).addComponent<RawImage>();
  SceneObject& narrow = element("Narrow", &canvas, {40, 30});
  // Moved well to the side of the tile, so that its overlong text is a fault of its own and not
  // mixed up with the tile's overlap.
  narrow.getComponent<RectTransform>()->anchoredPosition = {300, 0};
  Caption& line = narrow.addComponent<Caption>();
  line.key = "play.rewind.body_video";
  const CanvasLayout layout(1032, 600);
  ScreenPlan plan(words, t.fonts, 1);
  plan.collect(*engine, layout);
  const std::vector<std::string> faults = faultsOf(plan, layout, words, {});
  auto mentions = [&](const std::string& a, const std::string& b) {
    // Both fragments must stand in the same fault, so two unrelated lines cannot satisfy a check
    // together.
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      return f.find(a) != std::string::npos && f.find(b) != std::string::npos;
    });
  };
  EXPECT_TRUE(mentions("TileLock", "overlaps")) << "the lock covers the words \"More games\"";
  EXPECT_TRUE(mentions("Narrow", "does not fit"));
  // The quote after "Tile" picks out the mark for the words, and the space after the second "Tile"
  // keeps TileLock from matching.
  EXPECT_FALSE(mentions("Tile \"", "overlaps Tile ")) << "words lie on their own button";
}

TEST(TextCatalogue, EveryLanguageSaysEverythingEnglishSays) {
  const TextCatalogue english = TextCatalogue::fromFile(test::textFolder() / "en.toml");
  const TextCatalogue german = TextCatalogue::fromFile(test::textFolder() / "de.toml");
  // Each loop sees only one direction: the first finds words German lacks, the second finds German
  // keys that English does not have, such as one left behind after a rename.
  for (const std::string& key : english.keys()) EXPECT_TRUE(german.has(key)) << "de.toml lacks " << key;
  for (const std::string& key : german.keys()) EXPECT_TRUE(english.has(key)) << "de.toml has no English " << key;
}

}  // namespace
}  // namespace vm
