/*
 * Registers the play area with the component system and publishes its fields, operations and
 * routines under fixed names. The class is assembled from parts, so its description is too: some
 * part fields are named here one by one, and other parts append their own lists. Behaviour is not
 * defined here; each name is tied to a member whose work is done elsewhere in the class or its
 * parts. The sub-mode and the current instance are kept as class state reached through the engine,
 * not in a single play area.
 */
#include "play/PlayArea.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/PartField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rewind/TimeKeeper_AI.h"
#include "vehicles/VehicleController.h"

namespace vm {

VM_DEFINE_COMPONENT(PlayArea)

PlayArea::Shared& PlayArea::shared(Engine& engine) { return engine.classState<Shared>(); }

// The quoted names are separate from the C++ names: "GameOver" stands for the private member
// `gameOver_`. Renaming a member therefore leaves the published name alone, while changing a
// string breaks whoever looks it up. Members inherited from a part go through asFieldOf so that
// they are listed as fields of PlayArea. The two class fields are given as functions because their
// storage has to be fetched from an engine.
void PlayArea::describe(Describe<PlayArea>& d) {
  // The fields of the poster, the rewind controls and the player's car come in the order the game has always listed
  // them.
  d.field("moreGameImage", asFieldOf<PlayArea>(&PlayAreaPoster::moreGameImage))
      .field("moreGameObj", asFieldOf<PlayArea>(&PlayAreaPoster::moreGameObj))
      .field("moreGameURL", asFieldOf<PlayArea>(&PlayAreaPoster::moreGameURL))
      .field("nextBT", &PlayArea::nextBT)
      .field("nextBT1", &PlayArea::nextBT1)
      .field("RewindObject", asFieldOf<PlayArea>(&RewindControls::RewindObject))
      .field("PlayerController", asFieldOf<PlayArea>(&PlayerCar::PlayerController))
      .field("RewindSlider", asFieldOf<PlayArea>(&RewindControls::RewindSlider))
      .field("GearButton", &PlayArea::GearButton)
      .field("GameOver", &PlayArea::gameOver_)
      .field("OneTimeRewind", asFieldOf<PlayArea>(&RewindControls::OneTimeRewind))
      .field("ShowAdd", asFieldOf<PlayArea>(&RewindControls::ShowAdd))
      .field("AI_Rewind", asFieldOf<PlayArea>(&RewindControls::AI_Rewind))
      .field("CarSounds", asFieldOf<PlayArea>(&PlayerCar::CarSounds))
      .classField("subMode", [](Engine& e) -> int& { return shared(e).subMode; })
      .classField("instance", [](Engine& e) -> Ref<PlayArea>& { return shared(e).instance; });
  // These parts list themselves, so a field added to one of them is published by extending that
  // part's describeFields, not this function.
  PlayAreaPanels::describeFields(d);
  LevelClock::describeFields(d);
  StarLimits::describeFields(d);
  CheckpointRoute::describeFields(d);
  LevelObjects::describeFields(d);
  // An operation may be called by its name alone: the pause schedules "TimeZero" that way, so that
  // string must match the one GamePause uses. The crash sequence and the poster download are
  // listed as routines, not operations, because they return a Routine and can run on over time.
  d.op("EnableDisable", &PlayArea::EnableDisable)
      .op("BTPlay", &PlayArea::BTPlay)
      .op("GameWinMethod", &PlayArea::GameWinMethod)
      .op("GameLossMethod", &PlayArea::GameLossMethod)
      .op("RetryClick", &PlayArea::RetryClick)
      .op("NextFailedClick", &PlayArea::NextFailedClick)
      .op("UnlockFree", &PlayArea::UnlockFree)
      .op("CloseFreeUnlock", &PlayArea::CloseFreeUnlock)
      .routine("GameCrashMethod", &PlayArea::GameCrashMethod)
      .routine("FetchGameImage", &PlayArea::FetchGameImage)
      .op("ShowAddRewind", &PlayArea::ShowAddRewind)
      .op("CloseRewindClick", &PlayArea::CloseRewindClick)
      .op("Rewind", &PlayArea::Rewind)
      .op("OnValueRewind", &PlayArea::OnValueRewind)
      .op("ResumeRewind", &PlayArea::ResumeRewind)
      .op("CloseTryAgainAlert", &PlayArea::CloseTryAgainAlert)
      .op("CloseInternetAlert", &PlayArea::CloseInternetAlert)
      .op("PauseClick", &PlayArea::PauseClick)
      .op("TimeZero", &PlayArea::TimeZero)
      .op("ResumeClick", &PlayArea::ResumeClick)
      .op("RestartClick", &PlayArea::RestartClick)
      .op("HomeClick", &PlayArea::HomeClick)
      .op("ChooseSubModeClick", &PlayArea::ChooseSubModeClick)
      .op("ChooseLevelClick", &PlayArea::ChooseLevelClick)
      .op("GearClick", &PlayArea::GearClick)
      .op("ControllClick", &PlayArea::ControllClick)
      .op("ControllCloseClick", &PlayArea::ControllCloseClick)
      .op("ChangeController", &PlayArea::ChangeController)
      .op("RateUs", &PlayArea::RateUs)
      .op("RateLaterClick", &PlayArea::RateLaterClick)
      .op("MoreGame", &PlayArea::MoreGame)
      .op("MoreGameURLClick", &PlayArea::MoreGameURLClick);
}

}  // namespace vm
