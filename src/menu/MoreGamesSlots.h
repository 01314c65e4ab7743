#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace vm {

class Component;
class GameURL;
class RawImage;
class SceneObject;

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

  /// Fills the slots from the games of `list` (those with both a link and a
  /// picture; none when `list` is null), drawing them with the engine's random
  /// numbers. Each filled slot fetches its picture in a routine "moreGames" of
  /// `owner` and shows up once it has arrived; a slot without a game stays hidden.
  void fillSlots(Component& owner, const GameURL* list);
};

}  // namespace vm
