#pragma once

namespace vm {

/// The lasting background music as the folders below the menu reach it: the
/// car camera silences it when driving starts. The menu's sound object
/// implements it, so the cars need not know the menu.
class BackgroundMusic {
 public:
  virtual void stopMusic() = 0;

 protected:
  ~BackgroundMusic() = default;
};

}  // namespace vm
