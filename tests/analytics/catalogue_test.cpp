/*
 * Checks the catalogue of analytics event descriptors that each Program holds. The first test
 * compares the whole list, in order, with a table of field, value kind, event and parameter names.
 * The second fixes the text form of a descriptor for each value kind, before and after a value is
 * set. The third shows that a run has one shared set, so a value written by a log call is seen
 * through a later access, while a second Program starts with its own unset values.
 */
#include <gtest/gtest.h>

#include <string>

#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

// The base class matches none of the casts and gives "none"; only the three typed descriptors
// carry a value kind.
const char* kindOf(const EventParams& d) {
  if (dynamic_cast<const EventParamsInt*>(&d)) return "int";
  if (dynamic_cast<const EventParamsFloat*>(&d)) return "float";
  if (dynamic_cast<const EventParamsString*>(&d)) return "text";
  return "none";
}

TEST(AnalyticEventParamNames, HoldsTheSixteenDescriptorsInOrderWithTheirKindsNamesAndFirstValues) {
  struct Entry {
    const char* field;
    const char* kind;
    const char* event;
    const char* parameter;
  };
  const Entry expected[] = {
      {"Internet", "text", "internet", "action"},
      {"SessionCount", "int", "session_count", "count"},
      {"InstallDays", "int", "install_day", "day_count"},
      {"GameplayCount", "int", "gameplay", "gplay_count"},
      {"ScreenButtonTapSplash", "text", "screen_button_tap", "splash"},
      {"ScreenButtonTapMarketing", "text", "marketing_game_tap", "marketing_game"},
      {"ScreenButtonTapMode", "text", "game_mode", "mode"},
      {"ScreenButtonTapLevel", "text", "game_mode_level", "level"},
      {"ScreenButtonTapController", "text", "driving_mode", "controller"},
      {"ScreenButtonTapWin", "text", "level_win", "levelNo"},
      {"ScreenButtonTapWinTime", "text", "level_win", "time"},
      {"ScreenButtonTapWinScore", "text", "level_win", "score"},
      {"ScreenButtonTapWinStar", "text", "level_win", "stars"},
      {"ScreenButtonTapFailed", "text", "level_failed", "levelNo"},
      {"ScreenButtonTapFailedTime", "text", "level_failed", "time"},
      {"ScreenButtonTapPlayArea", "text", "screen_button_tap", "play_area"},
  };
  Program engine;
  const auto all = AnalyticEventParamNames::get(engine).all();
  // An assertion, not an expectation: the loop indexes expected by the size of all, so a longer
  // list would read past the table.
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& [field, descriptor] = all[i];
    const Entry& e = expected[i];
    EXPECT_EQ(field, e.field);
    EXPECT_STREQ(kindOf(*descriptor), e.kind) << e.field;
    EXPECT_EQ(descriptor->EventName, e.event) << e.field;
    EXPECT_EQ(descriptor->ParameterName, e.parameter) << e.field;
  }
}

TEST(AnalyticEventParamNames, TheTextFormsShowEventParameterAndValue) {
  Program engine;
  auto& names = AnalyticEventParamNames::get(engine);
  const Locale& locale = engine.locale();
  // A text descriptor with no value yet prints nothing after the last space, whereas an integer
  // starts at 0 and Internet at "on".
  EXPECT_EQ(names.Internet.toString(locale), "Event internet, Param action, Value on");
  EXPECT_EQ(names.SessionCount.toString(locale), "Event session_count, Param count, Value 0");
  EXPECT_EQ(names.ScreenButtonTapSplash.toString(locale), "Event screen_button_tap, Param splash, Value ");
  EXPECT_EQ(names.ScreenButtonTapWin.toString(locale), "Event level_win, Param levelNo, Value ");

  names.InstallDays.Value = -12;
  EXPECT_EQ(names.InstallDays.toString(locale), "Event install_day, Param day_count, Value -12");

  EventParamsFloat speed{"drive", "speed", 2.5f};
  EXPECT_EQ(speed.toString(locale), "Event drive, Param speed, Value 2.5");
  // The decimal mark comes from the locale passed in, so the same 2.5 prints as 2,5.
  EXPECT_EQ(speed.toString(Locale(',', "dd.MM.yyyy")), "Event drive, Param speed, Value 2,5");

  const EventParams plain{"drive", "gear"};
  EXPECT_EQ(plain.toString(locale), "EventParams");
}

TEST(AnalyticEventParamNames, EveryAccessOfARunGivesTheSameSharedDescriptors) {
  Program engine;
  AnalyticEventParamNames& first = AnalyticEventParamNames::get(engine);
  // Addresses are compared, since equal contents would also pass for a copy.
  EXPECT_EQ(&AnalyticEventParamNames::get(engine).ScreenButtonTapWinTime, &first.ScreenButtonTapWinTime);

  AnalyticsManager::readySignal(engine).markReady();
  engine.tick();
  AnalyticsManager::LogFireBaseEvent(engine, first.ScreenButtonTapPlayArea, std::string("Pause"), true);
  EXPECT_EQ(AnalyticEventParamNames::get(engine).ScreenButtonTapPlayArea.toString(engine.locale()),
            "Event screen_button_tap, Param play_area, Value Pause");

  Program fresh;
  EXPECT_FALSE(AnalyticEventParamNames::get(fresh).ScreenButtonTapPlayArea.Value.has_value())
      << "a new run starts anew";
}

}  // namespace
}  // namespace vm
