/*
 * Runs the start-up scene as two routines side by side. One repeats the network check until it
 * succeeds and then has the analytics service check its dependencies; the other animates the label
 * and, at the end of each cycle, looks at the ready flag that the service's callback raises. That
 * flag joins the two: the loading routine goes on to the menu only once it is up. Each routine
 * repeats by starting a fresh run of itself under the same name and then returning.
 */
#include "analytics/FirebaseInit.h"

#include "analytics/AnalyticsManager.h"
#include "online/GameURL.h"
#include "online/GddApi.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"

namespace vm {

VM_DEFINE_COMPONENT(FirebaseInit)

void FirebaseInit::describe(Describe<FirebaseInit>& d) {
  d.field("loadingTxt", &FirebaseInit::loadingTxt)
      .field("noInternetPanel", &FirebaseInit::noInternetPanel)
      .field("playingOffline", &FirebaseInit::playingOffline)
      .routine("CheckInternetConnection", &FirebaseInit::CheckInternetConnection)
      .routine("loading", &FirebaseInit::loading)
      .op("InitializeFirebase", &FirebaseInit::InitializeFirebase)
      .op("PlayOffline", &FirebaseInit::PlayOffline);
}

void FirebaseInit::Start() {
  startRoutine("CheckInternetConnection", CheckInternetConnection());
  startRoutine("loading", loading());
}

Routine FirebaseInit::CheckInternetConnection() {
  Engine& e = engine();
  // The web layer's time limit covers this request: an address that never answers counts as offline.
  const std::shared_ptr<WebRequest> request = e.services().web->getText(e.services().online.networkCheckUrl);
  co_await WaitForRequest{request};
  e.log().log("Checking Internet Connection !");
  const bool answered = request->result() == WebResultKind::Success;
  e.services().network.followCheck(answered);
  if (!answered) {
    e.log().log("Internet is not Connected");
    // The panel may be unset, and it is switched only when its state differs, so repeated failures
    // do not activate it again.
    if (SceneObject* panel = noInternetPanel.get(); panel && !panel->activeSelf()) panel->setActive(true);
    co_await WaitForSeconds{1};
    startRoutine("CheckInternetConnection", CheckInternetConnection());
    co_return;
  }
  e.log().log("Internet is Connected !");
  if (SceneObject* panel = noInternetPanel.get(); panel && panel->activeSelf()) panel->setActive(false);
  InitializeFirebase();
}

void FirebaseInit::InitializeFirebase() {
  Engine& e = engine();
  e.log().log("FIREBASE TEST -->  Initing Firebase");
  // The callback may come on the service's worker thread: it only logs, raises
  // the ready flag and posts the firing of the waiting calls to the main thread.
  AnalyticsService* service = e.services().analytics.get();
  Log* log = &e.log();
  // Made here on the main thread and copied into the callback; its shared pointer keeps the ready
  // flag alive for as long as the callback exists.
  const AnalyticsReadySignal ready = AnalyticsManager::readySignal(e);
  service->checkAndFixDependencies([service, log, ready](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      log->error("FIREBASE TEST --> Could not resolve all Firebase dependencies: " +
                 std::string(dependencyStatusName(status)));
      // Returning here does not raise the ready flag, so while it is down the loading routine
      // keeps cycling its label.
      return;
    }
    log->log("FIREBASE TEST --> Firebase was inited");
    ready.markReady();
    service->defaultApp();
  });
}

Routine FirebaseInit::loading() {
  if (Text* label = loadingTxt.get()) label->text = "LOADING";
  for (int dot = 0; dot < 3; ++dot) {
    // The reference is read again after each wait, because the label may be gone by then.
    if (Text* label = loadingTxt.get()) label->text += ".";
    co_await WaitForSeconds{0.5};
  }
  if (!AnalyticsManager::state(engine()).IsFirebaseInitied()) {
    startRoutine("loading", loading());
    co_return;
  }
  Engine& e = engine();
  e.log().log("=============loading -->======LoadScene");
  if (AnalyticsManager* front = AnalyticsManager::instance(e); !front) {
    e.log().error("start-up: no AnalyticsManager in the scene; the menu loads without the cross-promotion list");
  } else {
    if (std::shared_ptr<GameURL> list = front->gameURL) {
      // The sync runs over the web worker while frames go on; the menu waits for its list.
      auto synced = std::make_shared<bool>(false);
      startRoutine("sheetSync", Quillop::Gdd::API::Sync(e, std::move(list), synced));
      co_await Quillop::Gdd::WaitForSync{synced};
    }
    // The manager is looked up a second time because the sync above spans frames, in which the one
    // found before may have gone.
    if (AnalyticsManager* after = AnalyticsManager::instance(e)) after->DoAfterFirebaseInit();
  }
  if (playingOffline) co_return;  // the player is in the game already
  co_await WaitForSeconds{0.5};
  engine().loadSceneAsync("ChooseMode");
}

void FirebaseInit::PlayOffline() {
  // A second call does nothing, so the menu is loaded from here only once.
  if (playingOffline) return;
  Engine& e = engine();
  e.log().log("start-up: playing offline; the network is checked again every second in the background");
  playingOffline = true;
  if (SceneObject* panel = noInternetPanel.get()) panel->setActive(false);
  // Has to come before the load, or this object would go with its scene and its routines with it.
  // The flag set above is what later stops the loading routine from opening the menu a second
  // time.
  e.keepAcrossLoads(object());
  e.loadScene("ChooseMode");
}

}  // namespace vm
