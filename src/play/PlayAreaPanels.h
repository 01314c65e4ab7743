#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/PartField.h"
#include "platform/core/Ref.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Texture.h"

namespace vm {

class Panel;
class RawImage;
class Text;

/// The play area's panels, each shown and hidden as a whole, and the labels
/// and pictures they show. The play area carries them under these names;
/// `kAll` lists the panels for setup and description.
struct PlayAreaPanels {
  Ref<Panel> GameWinAlert;
  Ref<Panel> GameLossAlert;
  /// The driving display: clock, stars, mission number and controls.
  Ref<Panel> PlayAreaAlert;
  Ref<Panel> PauseAlert;
  Ref<Panel> CrashAlert;
  Ref<Panel> RewindAlert;
  Ref<Panel> NoInternetAlert;
  Ref<Panel> ControllerAlert;
  Ref<Panel> FreeUnlockAlert;
  Ref<Panel> TryAgainAlert;
  Ref<Panel> RateUsAlert;

  // --- the driving display ---
  Ref<Text> TimeText;
  std::vector<Ref<Text>> MissionNo;
  std::vector<Ref<RawImage>> PlayAreaStars;
  /// Index 0 is the empty star.
  std::vector<Texture> StarTex;

  // --- the win, loss and free-unlock panels ---
  Ref<Text> GameWinTargetTimeTxt;
  Ref<Text> GameWinBestTimeTxt;
  Ref<Text> GameWinScoreTxt;
  Ref<Text> GameWinCurrentTimeTxt;
  Ref<Text> GameLossTargetTimeTxt;
  Ref<Text> GameLossBestTimeTxt;
  Ref<RawImage> GameWinStars;
  /// Win-panel star pictures, index = stars - 1.
  std::vector<Texture> GameWinStarTex;
  Ref<Text> FreeUnlockLevelTxt;
  /// The crash notice's words: what the car hit, and what comes next.
  Ref<Caption> CrashWhat;
  Ref<Caption> CrashNext;
  /// The controls panel's pictures of the on-screen steering choices, in stored order (arrows, wheel, tilt).
  std::vector<Ref<RawImage>> ControllerImg;

  using Member = Ref<Panel> PlayAreaPanels::*;
  /// Every panel with its field name.
  static const std::array<std::pair<const char*, Member>, 11> kAll;

  /// Lists the panels, labels and pictures as fields of `T`, the front made of this part.
  template <class T>
  static void describeFields(Describe<T>& d);

  /// Shows the driving display and hides every other panel, as a level starts.
  void showDrivingDisplayOnly() const;
  /// Every mission label shows `mission`, two digits at least.
  void showMission(int mission) const;
  /// Live star `star` shows the empty star.
  void emptyLiveStar(std::size_t star) const;
  /// Fills the win panel; the current time is what the clock label shows.
  void fillWin(int stars, int score, const std::string& bestTime, const std::string& targetTime) const;
  /// Fills the loss panel; without a best time yet (`hasBestTime` false) its row says so instead of a zero time.
  void fillLoss(const std::string& bestTime, const std::string& targetTime, bool hasBestTime) const;
  /// Words the crash notice: what was hit (a traffic car when `crashedInto` is "AICar", else the obstacle by its
  /// `kind`), then a rewind or the loss.
  void tellCrash(const std::string& crashedInto, const std::string& kind, bool rewindOffered) const;
  /// The catalogue key of the words that say what the car hit.
  static std::string crashWordsKey(const std::string& crashedInto, const std::string& kind);
  /// Shows the offer to unlock mission `mission` for a rewarded video.
  void offerFreeUnlock(int mission) const;
};

template <class T>
void PlayAreaPanels::describeFields(Describe<T>& d) {
  for (const auto& [name, panel] : kAll) d.field(name, asFieldOf<T>(panel));
  using P = PlayAreaPanels;
  d.field("TimeText", asFieldOf<T>(&P::TimeText))
      .field("MissionNo", asFieldOf<T>(&P::MissionNo))
      .field("PlayAreaStars", asFieldOf<T>(&P::PlayAreaStars))
      .field("GameWinTargetTimeTxt", asFieldOf<T>(&P::GameWinTargetTimeTxt))
      .field("GameWinBestTimeTxt", asFieldOf<T>(&P::GameWinBestTimeTxt))
      .field("GameWinScoreTxt", asFieldOf<T>(&P::GameWinScoreTxt))
      .field("GameWinCurrentTimeTxt", asFieldOf<T>(&P::GameWinCurrentTimeTxt))
      .field("GameLossTargetTimeTxt", asFieldOf<T>(&P::GameLossTargetTimeTxt))
      .field("GameLossBestTimeTxt", asFieldOf<T>(&P::GameLossBestTimeTxt))
      .field("GameWinStars", asFieldOf<T>(&P::GameWinStars))
      .field("FreeUnlockLevelTxt", asFieldOf<T>(&P::FreeUnlockLevelTxt))
      .field("CrashWhat", asFieldOf<T>(&P::CrashWhat))
      .field("CrashNext", asFieldOf<T>(&P::CrashNext))
      .field("ControllerImg", asFieldOf<T>(&P::ControllerImg));
}

/// Shows `panel` when it is set.
void show(const Ref<Panel>& panel);
/// Hides `panel` when it is set.
void hide(const Ref<Panel>& panel);
/// The text of `label`, empty without one.
std::string textOf(const Ref<Text>& label);

}  // namespace vm
