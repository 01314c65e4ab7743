/*
 * Checks the game's sound by measuring samples instead of listening. SoundMixer takes the
 * program's state in follow and fills a buffer in mix, so each change to the program needs another
 * follow before the next block is measured. The synthesiser is sampled directly, and SoundOutput
 * is opened on drivers chosen through the environment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "render/SoundMixer.h"
#include "render/SoundOutput.h"
#include "render/Synth.h"
#include "scenes/CarFactory.h"
#include "support/ScopedEnv.h"
#include "vehicles/VehicleController.h"

namespace vm {
namespace {

// Root mean square: a steady level of 0.5 or -0.5 measures 0.5, and silence exactly 0. The list
// must not be empty, as the mean would then divide by zero.
double loudness(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += s * s;
  return std::sqrt(sum / samples.size());
}

std::vector<float> mixed(SoundMixer& mixer, int count = 2048) {
  std::vector<float> out(static_cast<std::size_t>(count));
  mixer.mix(out.data(), count);
  return out;
}

TEST(SoundMixer, PlaysWhatTheSourcesPlayUnderTheMixersVolumeAndPause) {
  Program engine;
  AudioSource& music = engine.createObject("Music").addComponent<AudioSource>();
  music.clip = "BG_Music";
  music.loop = true;
  music.clipLength = 8;
  SoundMixer mixer;
  mixer.follow(engine);
  EXPECT_EQ(loudness(mixed(mixer)), 0) << "nothing plays yet";

  music.play();
  mixer.follow(engine);
  const double full = loudness(mixed(mixer));
  EXPECT_GT(full, 0.01);

  AudioMixer::of(engine).setVolume(0.5f);
  mixer.follow(engine);
  // The two blocks are mixed one after the other and need not hold the same stretch of music,
  // hence the wide margin: ratios from 0.35 to 0.65 pass.
  EXPECT_NEAR(loudness(mixed(mixer)) / full, 0.5, 0.15) << "half the volume, about half as loud";

  AudioMixer::of(engine).setPaused(true);
  mixer.follow(engine);
  EXPECT_EQ(loudness(mixed(mixer)), 0);
  // Lifted before the source stops, so the silence checked next cannot come from the pause.
  AudioMixer::of(engine).setPaused(false);

  music.stop();
  mixer.follow(engine);
  EXPECT_EQ(loudness(mixed(mixer)), 0) << "a stopped source falls silent at once";
}

TEST(SoundMixer, ThePlayersCarIsHeardWhileSoundEffectsAreOn) {
  Program engine;
  CarParts parts;
  engine.registerScene("Drive", [&](Scene& scene) {
    scene.createObject("Ground").addComponent<PlaneCollider>();
    CarPlan plan;
    plan.tag = "Player";
    plan.withController = true;
    parts = buildCar(scene, plan);
  });
  engine.loadScene("Drive");
  engine.run(30);
  parts.controller->ToggleEngine();
  engine.tick();

  const struct {
    int effects;
    bool heard;
  } switches[] = {{1, true}, {0, false}};
  for (const auto& sw : switches) {
    SCOPED_TRACE(sw.effects);
    engine.prefs().setInt("SoundImage1", sw.effects);
    // A new mixer for each setting, so no sound left over from the previous pass is measured.
    SoundMixer mixer;
    mixer.follow(engine);
    EXPECT_EQ(loudness(mixed(mixer)) > 0.01, sw.heard) << "the engine note";

    // A knock: the car's speed changes a lot from one frame to the next.
    mixer.follow(engine);
    // The jump from rest to 12 m/s falls between two calls of follow, which is how the mixer gets
    // to see it.
    parts.body->setVelocity({0, 0, 12});
    engine.tick();
    parts.controller->ToggleEngine();  // engine off: what is left is the knock
    mixer.follow(engine);
    EXPECT_EQ(loudness(mixed(mixer)) > 0.01, sw.heard) << "the knock";
    // Puts the car back at rest with its engine running, as the next pass expects.
    parts.controller->ToggleEngine();
    parts.body->setVelocity({0, 0, 0});
    engine.tick();
  }
}

TEST(Synth, TheMusicLoopsEffectsEndAndTheEngineNoteRisesWithRpm) {
  const double loop = soundLength(SoundKind::Music);
  for (double t : {0.1, 1.3, 5.7})
    EXPECT_NEAR(soundSample(SoundKind::Music, t), soundSample(SoundKind::Music, t + loop), 1e-4) << t;
  for (SoundKind effect : {SoundKind::Click, SoundKind::Thump, SoundKind::Chime, SoundKind::Blip}) {
    EXPECT_EQ(soundSample(effect, soundLength(effect) + 0.01), 0);
    double energy = 0;
    // Sums 2000 evenly spaced samples without their sign, so positive and negative swings cannot
    // cancel out.
    for (int i = 0; i < 2000; ++i) energy += std::abs(soundSample(effect, i * soundLength(effect) / 2000));
    EXPECT_GT(energy, 1) << "every effect makes a sound";
  }

  // Counts sign changes over 44100 samples, one second of sound; more of them means a higher note.
  // The note carries its state from call to call, so each speed gets its own.
  auto crossings = [](float rpm) {
    EngineNote note;
    int count = 0;
    float last = note.next(rpm, 44100);
    for (int i = 0; i < 44100; ++i) {
      const float now = note.next(rpm, 44100);
      if ((last < 0) != (now < 0)) ++count;
      last = now;
    }
    return count;
  };
  // Four times the engine speed must give more than twice the crossings.
  EXPECT_GT(crossings(4000), crossings(1000) * 2);
}

TEST(SoundOutput, WithoutAnAudioDeviceTheGameRunsSilentAndSaysWhy) {
  const struct {
    const char* driver;
    bool opens;
  } drivers[] = {{"no-such-driver", false}, {"dummy", true}};
  for (const auto& d : drivers) {
    SCOPED_TRACE(d.driver);
    // Has to be in place before open(), which picks the driver.
    const test::ScopedEnv driver("SDL_AUDIODRIVER", d.driver);
    Program engine;
    auto log = std::make_shared<CaptureLogSink>();
    engine.log().addSink(log);
    SoundOutput sound(engine);
    EXPECT_EQ(sound.open(), d.opens);
    // Called even after a failed open, since the game goes on without sound.
    sound.update();
    EXPECT_EQ(log->contains("sound is off: "), !d.opens);
  }
}

}  // namespace
}  // namespace vm
