#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vm {

/// What a UI element says to the player: a key of the text catalogue, the
/// values its text names ("{0}"), an icon and how it is set. The element's
/// object name never reaches the screen; the words come from the catalogue of
/// the player's language.
class Caption : public Component {
  VM_COMPONENT(Caption)
 public:
  /// How the words are set in the element's rectangle.
  enum class Style {
    /// A panel's or screen's heading, along the top of its card.
    Title = 0,
    /// Running text, wrapped to the rectangle and centred.
    Line = 1,
    /// The face of a button: icon and words, centred.
    Button = 2,
    /// A labelled value: the words on the left, the element's own text on the right.
    Row = 3,
    /// The game's name, large.
    Logo = 4,
    /// A short note under or beside something, smaller than running text.
    Note = 5,
    /// The face of a button with its words on the left, leaving its right end to what lies on it (a switch).
    ButtonLeft = 6,
    /// A name on a card, one line, larger than running text.
    Heading = 7,
  };

  std::string key;
  std::vector<std::string> values;
  /// Name of an icon drawn before the words ("lock", "star", "home"); empty for none.
  std::string icon;
  Style style = Style::Line;

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
