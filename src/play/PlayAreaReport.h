#pragma once

#include <string>

namespace vm {

class Engine;

/// The analytics events of the play area, each sent through the analytics front.
class PlayAreaReport {
 public:
  explicit PlayAreaReport(Engine& engine) : engine_(engine) {}

  /// A play-area button: its value names the button, sent at once.
  void tap(const std::string& button) const;
  /// A win: the level, the target time's text, the score's text and the stars; sent with the last.
  void win(int level, const std::string& targetTime, const std::string& score, int stars) const;
  /// A loss: the level and the target time's text; sent with the last.
  void loss(int level, const std::string& targetTime) const;
  /// The rewarded free unlock was asked for.
  void freeUnlock() const;
  /// The cross-promotion poster was opened on `link`.
  void poster(const std::string& link) const;

 private:
  Engine& engine_;
};

}  // namespace vm
