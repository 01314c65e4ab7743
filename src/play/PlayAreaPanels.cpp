/*
 * Writes the play area's labels and pictures and shows or hides its panels. Callers hand over
 * finished values, and the functions here put them on whichever widgets the scene has set.
 * References are tested before use, so a scene lacking a label or panel skips that piece and still
 * gets the rest. Texts are written either directly or, for captions, as catalogue keys.
 */
#include "play/PlayAreaPanels.h"

#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "state/Tags.h"

namespace vm {

namespace {

void setText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

}  // namespace

// A panel missing from this table is neither published as a field nor hidden when a level starts.
// The array's length is part of its type, so a new panel needs a row here and a higher count in
// the header as well.
const std::array<std::pair<const char*, PlayAreaPanels::Member>, 11> PlayAreaPanels::kAll = {{
    {"GameWinAlert", &PlayAreaPanels::GameWinAlert},
    {"GameLossAlert", &PlayAreaPanels::GameLossAlert},
    {"PlayAreaAlert", &PlayAreaPanels::PlayAreaAlert},
    {"PauseAlert", &PlayAreaPanels::PauseAlert},
    {"CrashAlert", &PlayAreaPanels::CrashAlert},
    {"RewindAlert", &PlayAreaPanels::RewindAlert},
    {"NoInternetAlert", &PlayAreaPanels::NoInternetAlert},
    {"ControllerAlert", &PlayAreaPanels::ControllerAlert},
    {"FreeUnlockAlert", &PlayAreaPanels::FreeUnlockAlert},
    {"TryAgainAlert", &PlayAreaPanels::TryAgainAlert},
    {"RateUsAlert", &PlayAreaPanels::RateUsAlert},
}};

// The driving display is told apart by its member pointer, so it is skipped in the loop and not
// hidden just before being shown.
void PlayAreaPanels::showDrivingDisplayOnly() const {
  for (const auto& [name, member] : kAll)
    if (member != &PlayAreaPanels::PlayAreaAlert) hide(this->*member);
  show(PlayAreaAlert);
}

// Mission 7 reads "07" and mission 123 reads "123"; 16 characters hold any 32-bit int.
void PlayAreaPanels::showMission(int mission) const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", mission);
  for (const Ref<Text>& label : MissionNo) setText(label, text);
}

// A star beyond the list, or an empty texture list, changes nothing.
void PlayAreaPanels::emptyLiveStar(std::size_t star) const {
  if (StarTex.empty() || star >= PlayAreaStars.size()) return;
  if (RawImage* image = PlayAreaStars[star].get()) image->texture = StarTex[0];
}

// Three stars pick picture 2. With 0 stars the index -1 turns into a huge unsigned number, fails
// the size test and leaves the picture alone.
void PlayAreaPanels::fillWin(int stars, int score, const std::string& bestTime, const std::string& targetTime) const {
  if (RawImage* picture = GameWinStars.get())
    if (static_cast<std::size_t>(stars - 1) < GameWinStarTex.size()) picture->texture = GameWinStarTex[stars - 1];
  setText(GameWinBestTimeTxt, bestTime);
  // Copied from the clock label, so the panel repeats exactly what the player last saw while
  // driving.
  setText(GameWinCurrentTimeTxt, textOf(TimeText));
  setText(GameWinScoreTxt, std::to_string(score));
  setText(GameWinTargetTimeTxt, targetTime);
}

// The caption is looked for on the same object as the best-time label. Without one, the plain text
// stays, which for a missing record is "00:00.00".
void PlayAreaPanels::fillLoss(const std::string& bestTime, const std::string& targetTime, bool hasBestTime) const {
  setText(GameLossBestTimeTxt, bestTime);
  setText(GameLossTargetTimeTxt, targetTime);
  if (const Text* row = GameLossBestTimeTxt.get())
    if (Caption* words = row->object().getComponent<Caption>()) {
      words->key = hasBestTime ? "play.result.best" : "play.result.no_best";
      words->style = hasBestTime ? Caption::Style::Row : Caption::Style::Line;
    }
}

void PlayAreaPanels::offerFreeUnlock(int mission) const {
  setText(FreeUnlockLevelTxt, "UNLOCK MISSION " + std::to_string(mission) + " FOR");
  show(FreeUnlockAlert);
}

void show(const Ref<Panel>& panel) {
  if (Panel* p = panel.get()) p->show();
}

void hide(const Ref<Panel>& panel) {
  if (Panel* p = panel.get()) p->hide();
}

// The empty result lets a report be sent even when its label is not set.
std::string textOf(const Ref<Text>& label) {
  const Text* t = label.get();
  return t ? t->text : std::string();
}

}  // namespace vm

namespace vm {

// What was hit is tested first, so a traffic car gives "play.crash.hit_car" whatever its kind.
// Otherwise "cone" gives "play.crash.hit_cone" and "box" gives "play.crash.hit_obstacle". A name
// added to the list needs a catalogue entry under the matching key.
std::string PlayAreaPanels::crashWordsKey(const std::string& crashedInto, const std::string& kind) {
  if (crashedInto == tags::kAICar) return "play.crash.hit_car";
  // The kinds the notice names; anything else (a plain box, a kind added later) is an obstacle.
  static const char* const kNamed[] = {"parked_car", "cone", "barrier", "pillar", "wall", "bollard"};
  for (const char* named : kNamed)
    if (kind == named) return std::string("play.crash.hit_") + named;
  return "play.crash.hit_obstacle";
}

// Only the two caption keys change here; showing the crash panel is left to the caller.
void PlayAreaPanels::tellCrash(const std::string& crashedInto, const std::string& kind, bool rewindOffered) const {
  if (Caption* what = CrashWhat.get()) what->key = crashWordsKey(crashedInto, kind);
  if (Caption* next = CrashNext.get()) next->key = rewindOffered ? "play.crash.next_rewind" : "play.crash.next_loss";
}

}  // namespace vm
