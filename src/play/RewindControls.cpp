/*
 * Couples the slider with the rewind timeline in both directions: `scrub` sends the slider's value
 * to the timeline, `followPlayback` brings the timeline's position back to the slider. The slider
 * must be held before `listenToSlider` is called, or no listener is added.
 */
#include "play/RewindControls.h"

#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"
#include "play/SubModeRules.h"
#include "rewind/RewindTimeline.h"
#include "vehicles/VehicleSettings.h"

namespace vm {

void RewindControls::holdControls(SceneObject& buttons, Slider& slider) {
  RewindObject = &buttons;
  RewindSlider = &slider;
}

bool RewindControls::controlsShown() const { return RewindObject && RewindObject->activeSelf(); }

void RewindControls::showControls(bool shown) const {
  if (SceneObject* controls = RewindObject.get()) controls->setActive(shown);
}

// The listener drops the new value, so the callback has to read it from the slider, as `scrub`
// does. Each call adds another listener.
void RewindControls::listenToSlider(std::function<void()> onScrub) const {
  if (Slider* slider = RewindSlider.get()) slider->onValueChanged.addListener([onScrub](float) { onScrub(); });
}

void RewindControls::allowRewinds(const SubModeRules& rules) {
  OneTimeRewind = rules.rewinds;
  ShowAdd = rules.rewindCostsVideo;
}

void RewindControls::startPlayback(Engine& engine) const {
  if (auto* settings = engine.findObjectOfType<VehicleSettings>()) settings->skidmarksOff = true;
  // Started before the range is set because it returns the slider's upper end: a cursor of 120
  // gives 1 to 120.
  const int cursor = RewindTimeline::of(engine).startAutomaticRewind();
  // Setting the range must not move the player's car: the listener would
  // otherwise jump it to the oldest sample before the playback starts.
  if (Slider* slider = RewindSlider.get()) slider->setRangeWithoutNotify(1, static_cast<float>(cursor));
}

void RewindControls::scrub(Engine& engine) const {
  // The cast cuts off the fraction, so 57.8 scrubs to 57.
  if (const Slider* slider = RewindSlider.get()) RewindTimeline::of(engine).scrubTo(static_cast<int>(slider->value()));
}

void RewindControls::followPlayback(Engine& engine) const {
  const TimeKeeperState& player = RewindTimeline::of(engine).player();
  if (player.isRewinding)
    if (Slider* slider = RewindSlider.get()) slider->setValue(static_cast<float>(player.indexVal));
}

}  // namespace vm
