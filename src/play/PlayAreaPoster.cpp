#include "play/PlayAreaPoster.h"

#include "analytics/AnalyticsManager.h"
#include "online/GameURL.h"
#include "online/SheetLink.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "play/PlayAreaReport.h"

namespace vm {

namespace {

/// The cross-promotion list of the lasting analytics front, or nullptr.
GameURL* promotionList(Engine& engine) {
  const AnalyticsManager* front = AnalyticsManager::instance(engine);
  return front ? front->gameURL.get() : nullptr;
}

}  // namespace

void PlayAreaPoster::holdPoster(RawImage& picture) {
  moreGameImage = &picture;
  moreGameObj = &picture.object();
}

bool PlayAreaPoster::posterShown() const { return moreGameObj && moreGameObj->activeSelf(); }

void PlayAreaPoster::startPoster(Component& owner) {
  Engine& engine = owner.engine();
  GameURL* list = promotionList(engine);
  if (!list) return;
  list->GetRandomGame(engine);
  owner.startRoutine("getTexture", list->getTexture(engine));
  owner.startRoutine("FetchGameImage", showWhenFetched(engine));
}

Routine PlayAreaPoster::showWhenFetched(Engine& engine) {
  // The list is held by the lasting front; it is looked up again each frame in case the front is gone.
  while (promotionList(engine) && !promotionList(engine)->randomTexture) co_await NextFrame{};
  GameURL* picked = promotionList(engine);
  if (!picked) co_return;
  if (RawImage* image = moreGameImage.get()) image->texture = picked->randomTexture;
  moreGameURL = picked->randomGameUrl;
  if (SceneObject* poster = moreGameObj.get()) poster->setActive(true);
}

void PlayAreaPoster::openLink(Engine& engine) const {
  openSheetLink(engine, moreGameURL);
  PlayAreaReport(engine).poster(moreGameURL);
}

}  // namespace vm
