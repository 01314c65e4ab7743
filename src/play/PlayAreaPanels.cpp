#include "play/PlayAreaPanels.h"

#include "platform/ui/Panel.h"

namespace vm {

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

void PlayAreaPanels::showDrivingDisplayOnly() const {
  for (const auto& [name, member] : kAll)
    if (member != &PlayAreaPanels::PlayAreaAlert) hide(this->*member);
  show(PlayAreaAlert);
}

void show(const Ref<Panel>& panel) {
  if (Panel* p = panel.get()) p->show();
}

void hide(const Ref<Panel>& panel) {
  if (Panel* p = panel.get()) p->hide();
}

}  // namespace vm
