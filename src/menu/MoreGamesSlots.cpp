/*
 * Puts randomly picked games into the menu's promotion slots and refills them whenever the list's
 * revision changes. fillSlots picks the games, records their links in slot order and starts one
 * picture routine per filled slot; each slot appears when its picture arrives. followList starts a
 * second kind of routine that waits for new content and calls fillSlots again. Both kinds run on
 * the owner component under fixed names, by which earlier ones are stopped.
 */
#include "menu/MoreGamesSlots.h"

#include <algorithm>
#include <memory>

#include "online/GameURL.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/services/Services.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"

namespace vm {

namespace {

// A null name hides the label and leaves its old text; a name is written before the label is
// shown.
void showWaiting(const Ref<Text>& waiting, const std::string* name) {
  Text* label = waiting.get();
  if (!label) return;
  if (name) label->text = *name;
  label->object().setActive(name != nullptr);
}

/// Fetches a slot's picture and shows the slot once it has arrived; until then, and when it cannot be
/// fetched, the slot's waiting label names the game.
Routine showSlotWithPicture(Engine& engine, Ref<RawImage> rawImage, std::string URL, Ref<SceneObject> game,
                            Ref<Text> waiting, std::string name) {
  if (SceneObject* slot = game.get()) slot->setActive(false);
  showWaiting(waiting, &name);
  // The request lives in this frame of the routine: it is released when the routine ends or is stopped.
  const std::shared_ptr<WebRequest> request = engine.services().web->getPicture(URL);
  // The references, link and name are this routine's own copies, since the locals of fillSlots are
  // gone by the time it resumes here.
  co_await WaitForRequest{request};
  if (request->error().empty() && request->picture()) {
    // The image and slot are looked up only now, after the wait, because they may have gone in the
    // meantime.
    if (RawImage* image = rawImage.get()) image->texture = *request->picture();
    if (SceneObject* slot = game.get()) slot->setActive(true);
    showWaiting(waiting, nullptr);
  } else {
    engine.log().warning("error:" + request->error());
  }
}

Routine refillOnNewContent(Component& owner, MoreGamesSlots& slots, std::shared_ptr<const GameURL> list) {
  for (;;) {
    // The revision is noted before waiting, so any different number ends the wait. Several changes
    // during one wait lead to a single refill from the latest content.
    const std::uint32_t filled = list->revision;
    // The lambda may hold list by reference because list lives in this routine's frame, which also
    // keeps the game list alive through the shared pointer.
    co_await WaitUntil{[&list, filled] { return list->revision != filled; }};
    owner.engine().log().log("menu: the cross-promotion list came in anew; the more-games slots are filled again");
    slots.fillSlots(owner, list.get());
  }
}

}  // namespace

// Draws without repeats. With 4 games, 2 slots and draws of 1 and 1, the first takes game 1 and
// leaves 0, 2, 3; the second takes game 2. It ends early when the games run out.
std::vector<std::size_t> pickMoreGames(std::size_t games, std::size_t slots, const std::function<int(int)>& draw) {
  std::vector<std::size_t> candidates;
  for (std::size_t g = 0; g < games; ++g) candidates.push_back(g);
  std::vector<std::size_t> picked;
  while (picked.size() < slots && !candidates.empty()) {
    // draw must return a number from 0 to one below its argument, as the result is used directly
    // as an index.
    const int p = draw(static_cast<int>(candidates.size()));
    picked.push_back(candidates[static_cast<std::size_t>(p)]);
    candidates.erase(candidates.begin() + p);
  }
  return picked;
}

void MoreGamesSlots::fillSlots(Component& owner, const GameURL* list) {
  Engine& engine = owner.engine();
  // Games without a full entry in both lists cannot fill a slot.
  const std::size_t games = list ? std::min(list->gameURL.size(), list->gameImageURL.size()) : 0;
  // Old links go first, because the loop below only appends and a leftover link would shift the
  // slot numbers.
  moreGamesURL.clear();
  engine.log().log("menu: " + std::to_string(std::min(games, moreGamesImage.size())) + " of " +
                   std::to_string(moreGamesImage.size()) + " more-games slots filled from " + std::to_string(games) +
                   " listed games");
  const std::vector<std::size_t> picked =
      pickMoreGames(games, moreGamesImage.size(), [&engine](int n) { return engine.randomRange(0, n); });
  // Picture routines of an earlier fill are stopped before new ones start; one still waiting could
  // otherwise put an old game's picture over a new link.
  owner.stopRoutine("moreGames");
  for (std::size_t i = 0; i < moreGamesImage.size(); ++i) {
    // The slot and label lists may be shorter than the image list; an empty reference then stands
    // in and is skipped wherever it is used.
    const Ref<SceneObject> slot = i < moreGamesObj.size() ? moreGamesObj[i] : Ref<SceneObject>();
    const Ref<Text> waiting = i < moreGamesWaiting.size() ? moreGamesWaiting[i] : Ref<Text>();
    if (i >= picked.size()) {
      // Fewer games than slots: this slot stays hidden and its button opens nothing.
      if (SceneObject* o = slot.get()) o->setActive(false);
      showWaiting(waiting, nullptr);
      continue;
    }
    // list cannot be null here: without a list games is 0, picked is empty and every slot has
    // taken the branch above.
    const std::size_t g = picked[i];
    // Names are not part of the length check on the lists, so a game without one is shown by its
    // link.
    const std::string name = g < list->gameName.size() ? list->gameName[g] : list->gameURL[g];
    owner.startRoutine("moreGames",
                       showSlotWithPicture(engine, moreGamesImage[i], list->gameImageURL[g], slot, waiting, name));
    // Filled slots come first and without gaps, so the link at index i belongs to slot i, as
    // MoreGamesURLClick expects.
    moreGamesURL.push_back(list->gameURL[g]);
  }
}

// Does not fill anything at once: it waits for the next revision, so the first fill has to be done
// separately, as the menu's Start does.
void MoreGamesSlots::followList(Component& owner, std::shared_ptr<const GameURL> list) {
  if (!list) return;
  // Stopping the earlier follower keeps a repeated call from leaving two routines that would each
  // refill the slots.
  owner.stopRoutine("moreGamesRefresh");
  owner.startRoutine("moreGamesRefresh", refillOnNewContent(owner, *this, std::move(list)));
}

}  // namespace vm
