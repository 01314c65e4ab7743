#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace vm {

class Component;
class GameURL;
class RawImage;
class SceneObject;
class Text;

/// Which listed game goes in each cross-promotion slot, in slot order: games are
/// drawn without repeats, `draw(n)` picking an index in [0, n) among the games
/// left, until every slot is filled or the games run out (the remaining slots
/// get none).
std::vector<std::size_t> pickMoreGames(std::size_t games, std::size_t slots, const std::function<int(int)>& draw);

/// The menu's cross-promotion slots: a picture and an object per slot, and the
/// store link of the game in each filled slot. The menu carries them under these names.
struct MoreGamesSlots {
  /// One picture per cross-promotion slot.
  std::vector<Ref<RawImage>> moreGamesImage;
  /// The slot objects, parallel to `moreGamesImage`; hidden until their picture arrives.
  std::vector<Ref<SceneObject>> moreGamesObj;
  /// Store link of the game in each filled slot, in slot order; filled when the scene starts.
  std::vector<std::string> moreGamesURL;
  /// Per slot, the label that stands in its place while its picture has not arrived (or could not be fetched):
  /// the game's name on a button that opens the same link. Hidden for a slot without a game.
  std::vector<Ref<Text>> moreGamesWaiting;

  /// Fills the slots from the games of `list` (those with both a link and a
  /// picture; none when `list` is null), drawing them with the engine's random
  /// numbers. Each filled slot fetches its picture in a routine "moreGames" of
  /// `owner` and shows up once it has arrived, its waiting label until then; a
  /// slot without a game stays hidden. Slots filled before are filled anew.
  void fillSlots(Component& owner, const GameURL* list);
  /// Fills the slots again each time `list` is filled anew (the start-up's sync ending after the menu opened,
  /// as when the player went on offline and the network came back), in a routine "moreGamesRefresh" of `owner`.
  void followList(Component& owner, std::shared_ptr<const GameURL> list);
};

}  // namespace vm
