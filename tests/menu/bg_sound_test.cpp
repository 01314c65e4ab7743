/*
 * Checks the click sound and the music of the `BGSound` on "ForSound", an object that outlives
 * scene changes. The fixture gives each test its own engine with the game's scenes and enters
 * "AnalyticsTest"; `enter` asks for a scene and ticks once, so that the tests find it loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "menu/BGSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

struct BGSoundTest : ::testing::Test {
  Program engine;
  void SetUp() override {
    registerGameScenes(engine);
    enter("AnalyticsTest");
  }
  void enter(const std::string& scene) {
    engine.loadScene(scene);
    engine.tick();
  }
  BGSound& sound() { return *engine.find("ForSound")->getComponent<BGSound>(); }
  int countNamed(const std::string& name) {
    int n = 0;
    engine.walkActive([&](SceneObject& o) { n += o.name() == name; });
    return n;
  }
};

TEST_F(BGSoundTest, TheClickPlaysOnlyWhileSoundEffectsAreOn) {
  // The unset case has to come first, since the later rounds write the key and nothing clears it.
  // Of the values tried, 1 alone lets the click play: 2 counts as off, like 0 and a missing key.
  for (std::optional<int> setting : {std::optional<int>{}, std::optional{0}, std::optional{2}, std::optional{1}}) {
    if (setting) engine.prefs().setInt(prefs_keys::kSoundImage1, *setting);
    // Silences a click left from before, so that `isPlaying` speaks for this round's call alone.
    sound().BT_Sound->stop();
    sound().BT_Sound_Effect();
    EXPECT_EQ(sound().BT_Sound->isPlaying(), setting == 1) << (setting ? std::to_string(*setting) : "never written");
  }
}

TEST_F(BGSoundTest, TheClickStartsAgainFromItsStart) {
  engine.prefs().setInt(prefs_keys::kSoundImage1, 1);
  sound().BT_Sound_Effect();
  engine.runFor(0.2);
  sound().BT_Sound_Effect();
  engine.runFor(0.2);
  // 0.4 s after the first click, which lasts 0.25 s, so it would be over by now had the second
  // call not started it again.
  EXPECT_TRUE(sound().BT_Sound->isPlaying()) << "0.2 s into a 0.25 s click";
}

TEST_F(BGSoundTest, ALaterForSoundDestroysItselfAndTheMusicPlaysOn) {
  auto log = std::make_shared<CaptureLogSink>();
  engine.log().addSink(log);
  BGSound* first = BGSound::Instance(engine);
  ASSERT_EQ(first, &sound());
  first->Play_BG_Sound();

  // The scene brings its own "ForSound" at each load, so both loads put a copy beside the kept
  // one.
  enter("AnalyticsTest");
  enter("AnalyticsTest");
  EXPECT_EQ(BGSound::Instance(engine), first);
  EXPECT_EQ(countNamed("ForSound"), 1);
  EXPECT_EQ(&sound(), first);
  EXPECT_TRUE(first->BG_Sound->isPlaying());
  EXPECT_EQ(AudioListener::current(engine), first->object().getComponent<AudioListener>());
  EXPECT_FALSE(log->contains("audio listeners")) << "the copy's listener goes with it, unheard";

  first->Stop_BG_Sound();
  EXPECT_FALSE(first->BG_Sound->isPlaying());
}

TEST_F(BGSoundTest, TheKeptInstanceLivesInTheLastingScene) {
  enter("PlayArea");
  ASSERT_NE(BGSound::Instance(engine), nullptr);
  EXPECT_EQ(BGSound::Instance(engine)->object().scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(countNamed("ForSound"), 1);
}

}  // namespace
}  // namespace vm
