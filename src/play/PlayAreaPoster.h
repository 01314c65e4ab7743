#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace vm {

class Component;
class Engine;
class RawImage;
class SceneObject;

/// The play area's cross-promotion poster: a game picked from the list that the
/// lasting analytics front holds, shown with its picture once that has arrived,
/// and its store link. The play area carries it under these names;
/// only the front made of it reaches them.
class PlayAreaPoster {
 public:
  /// Takes the scene's poster picture; its object is hidden until the picked game's picture has arrived.
  void holdPoster(RawImage& picture);
  const Ref<RawImage>& posterPicture() const { return moreGameImage; }
  /// The poster is shown: the picked game's picture has arrived.
  bool posterShown() const;
  /// Store link of the picked game; empty until it is shown.
  const std::string& posterLink() const { return moreGameURL; }

  /// Picks a game and starts fetching its picture in routines of `owner`
  /// ("getTexture" fetches, "FetchGameImage" shows it). Without the front (the
  /// play scene loaded on its own) or without a list there is no poster.
  void startPoster(Component& owner);
  /// Waits for the list's picked picture, then shows it with its link; ends
  /// quietly when the front or its list goes away meanwhile.
  Routine showWhenFetched(Engine& engine);
  /// Opens the shown game's store link and reports it.
  void openLink(Engine& engine) const;

 protected:
  Ref<RawImage> moreGameImage;
  /// Hidden until the picked game's picture has arrived.
  Ref<SceneObject> moreGameObj;
  /// Store link of the picked game; empty until it is shown.
  std::string moreGameURL;
};

}  // namespace vm
