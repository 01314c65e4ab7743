// The hub's creation, first-install unlocks, marketing sheet and poster, and store links.
#include "online/GoogleMobileAdsDemoScript.h"

#include "online/GameURL.h"
#include "online/MarketingText.h"
#include "online/RewardedVideoClients.h"
#include "online/SheetLink.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Animation.h"
#include "platform/ui/RawImage.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

// Goes unescaped into the query of a store link, so it must hold only characters allowed there.
constexpr char kDeveloperId[] = "Korvadel";

}  // namespace

VM_DEFINE_COMPONENT(GoogleMobileAdsDemoScript)

void GoogleMobileAdsDemoScript::describe(Describe<GoogleMobileAdsDemoScript>& d) {
  using Self = GoogleMobileAdsDemoScript;
  using Op = void (Self::*)();
  // The casts to Op select the form of each operation without arguments or result. The poster is
  // described only by whether it is present, not by its picture.
  d.field("MainString", &Self::MainString)
      .field("splitedString", &Self::splitedString)
      .field("applinkURL", &Self::applinkURL)
      .field("texturelinkURL", &Self::texturelinkURL)
      .property("marketingTexture", [](const Self& s) { return s.marketingTexture.has_value(); })
      .field("marketingAppName", &Self::marketingAppName)
      .property("base_urlget", [](const Self& s) { return s.base_urlget; })
      .op("Show_R", static_cast<Op>(&Self::Show_R))
      .op("RateUs", static_cast<Op>(&Self::RateUs))
      .op("MoreGames", static_cast<Op>(&Self::MoreGames))
      .op("RewardedVideoAdOpenedEvent", static_cast<Op>(&Self::RewardedVideoAdOpenedEvent))
      .op("RewardedVideoAdClosedEvent", static_cast<Op>(&Self::RewardedVideoAdClosedEvent))
      .op("RewardedVideoAvailabilityChangedEvent", &Self::RewardedVideoAvailabilityChangedEvent)
      .op("RewardedVideoAdStartedEvent", static_cast<Op>(&Self::RewardedVideoAdStartedEvent))
      .op("RewardedVideoAdEndedEvent", static_cast<Op>(&Self::RewardedVideoAdEndedEvent))
      .routine("getAllData", &Self::getAllData)
      .routine("getTexture", &Self::getTexture)
      .classField("Instance", [](Engine& e) { return state(e).Instance; })
      .classField("appKey", [](Engine& e) { return state(e).appKey; })
      .classField("applink", [](Engine& e) { return applink(e); });
}

// Reached through the engine instead of a C++ static, so the shared instance and key belong to
// that engine.
GoogleMobileAdsDemoScriptState& GoogleMobileAdsDemoScript::state(Engine& engine) {
  return engine.classState<GoogleMobileAdsDemoScriptState>();
}

// Null until an Awake has registered a hub, so callers must check it.
GoogleMobileAdsDemoScript* GoogleMobileAdsDemoScript::Instance(Engine& engine) { return state(engine).Instance.get(); }

std::string GoogleMobileAdsDemoScript::applink(Engine& engine) {
  // Built by the same function as the link the promotion list excludes, so both agree on what the
  // game's own entry is.
  return GameURL::StoreLink(engine.services().online.storeBaseUrl);
}

void GoogleMobileAdsDemoScript::Awake() {
  GoogleMobileAdsDemoScriptState& s = state(engine());
  // A second hub removes its own object and returns before it touches the preferences or starts a
  // download. The comparison with this lets the registered hub pass if Awake runs on it again.
  if (s.Instance && s.Instance.get() != this) {
    engine().destroy(object());
    return;
  }
  s.Instance = this;
  const Services& services = engine().services();
  // Filled from the settings only while empty, so a key already in the shared state stays.
  if (s.appKey.empty()) s.appKey = services.adsSettings.appKey;
  engine().keepAcrossLoads(object());
  // Must be set before getAllData starts below, since that routine reads it for its request.
  base_urlget =
      services.online.marketingBaseUrl + "/spreadsheets/d/e/" + services.online.marketingDocId + "/pub?output=tsv";
  storeFirstInstallUnlocks();
  startRoutine("getAllData", getAllData());
}

void GoogleMobileAdsDemoScript::storeFirstInstallUnlocks() {
  PrefsStore& prefs = engine().prefs();
  if (prefs.getInt(keys::kFirstTimeInstall) != 0) return;
  // A named object, so that the transaction spans the writes down to the end of the function, the
  // marker included.
  const PrefsTransaction firstInstall(prefs);
  // A saved state can hold progress before the marker is set (a level played straight from
  // the loading screen): the first unlocks only ever open, never lock again.
  for (int mode = 1; mode <= 3; ++mode) {
    // Raises only values below 1: a stored 0 becomes 1, while a stored 3 stays 3.
    if (prefs.getInt(keys::subModeUnlockedKey(mode, 1)) < 1) prefs.setInt(keys::subModeUnlockedKey(mode, 1), 1);
    if (prefs.getInt(keys::unlockLevelKey(mode, 1)) < 1) prefs.setInt(keys::unlockLevelKey(mode, 1), 1);
  }
  // Written last, and read by the check at the top, so that later starts skip the unlocks.
  prefs.setInt(keys::kFirstTimeInstall, keys::kDoneMarker);
}

// --- marketing sheet and poster ----------------------------------------------------

Routine GoogleMobileAdsDemoScript::getAllData() {
  const std::shared_ptr<WebRequest> request = engine().services().web->getText(base_urlget);
  co_await WaitForRequest{request};
  // On failure the fields keep their earlier values and no poster download starts.
  if (request->result() != WebResultKind::Success) {
    engine().log().log("Error : " + request->error());
    engine().log().log("Not Connected");
    co_return;
  }
  MainString = request->text();
  if (MainString.empty()) co_return;
  MarketingText sheet = parseMarketingText(MainString);
  // The split text is kept even when the sheet names no promotion; only the link fields and the
  // poster depend on one.
  splitedString = std::move(sheet.splitedString);
  if (!sheet.promotion) co_return;
  // The three fields are set before the poster routine starts, because it reads the picture link
  // from them and later compares the store link.
  texturelinkURL = sheet.promotion->texturelinkURL;
  applinkURL = sheet.promotion->applinkURL;
  marketingAppName = sheet.promotion->marketingAppName;
  startRoutine("getTexture", getTexture());
}

Routine GoogleMobileAdsDemoScript::getTexture() {
  const std::shared_ptr<WebRequest> request = engine().services().web->getPicture(texturelinkURL);
  co_await WaitForRequest{request};
  // Both checks are needed: a request can end without an error text and still carry no picture.
  if (!request->error().empty() || !request->picture()) {
    engine().log().warning("error:" + request->error());
    co_return;
  }
  // Stored before the checks below, so the poster is available even when no menu is there to open
  // it.
  marketingTexture = *request->picture();
  // Looked up after the download, not before it, because the menu may have changed or gone while
  // the routine waited.
  MarketingPosterMenu* menu = RewardedVideoClients::of(engine()).menu.get();
  // The game never promotes itself.
  if (!menu || applinkURL == applink(engine())) co_return;
  menu->openMarketingPoster(*marketingTexture);
}

// --- store links -----------------------------------------------------------------------

void GoogleMobileAdsDemoScript::RateUs() { openSheetLink(engine(), applink(engine())); }

void GoogleMobileAdsDemoScript::MoreGames() {
  openSheetLink(engine(), engine().services().online.storeBaseUrl + "/store/apps/developer?id=" + kDeveloperId);
}

}  // namespace vm
