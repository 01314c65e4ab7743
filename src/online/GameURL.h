#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/GddApi.h"
#include "platform/core/Routine.h"
#include "platform/ui/Texture.h"

namespace vm {

class Engine;

/// The cross-promotion list: the maker's other games (name, store link, poster
/// link) from the "PlayStore" sheet, without the game's own store entry, and one
/// game picked at random with its downloaded poster.
class GameURL : public Quillop::Gdd::Worksheet, public std::enable_shared_from_this<GameURL> {
 public:
  static constexpr const char* sheetName = "PlayStore";
  /// The game's application id in the app store.
  static constexpr const char* appId = "com.korvadel.velmarsh";

  /// `ownStoreLink` is the entry the list never offers (see StoreLink).
  explicit GameURL(std::string ownStoreLink = {}) : ownStoreLink_(std::move(ownStoreLink)) {}

  std::vector<std::string> gameName;
  std::vector<std::string> gameURL;
  std::vector<std::string> gameImageURL;
  /// Index of the last pick; 0 before any pick.
  std::int32_t randomNumber = 0;
  /// The picked game's poster, absent until downloaded.
  std::optional<Texture> randomTexture;
  std::string randomGameUrl;
  std::string randomGameName;
  /// Counts the times the list was filled (each `Parse`), so that a screen showing it can tell that new
  /// content came in.
  std::uint32_t revision = 0;

  /// The game's own store page on the store host `storeBaseUrl`.
  static std::string StoreLink(const std::string& storeBaseUrl);

  /// The list as the build ships it: the "PlayStore" sheet of the spreadsheet
  /// folder in `contentDir` (assets/online/), with the engine's spreadsheet id,
  /// store host and feed host ("{base}" in a cell stands for the feed host).
  /// A build without that sheet gives an empty list and a warning.
  static std::shared_ptr<GameURL> withBuildContent(Engine& engine, const std::filesystem::path& contentDir);

  using Quillop::Gdd::Worksheet::Parse;
  /// Refills the lists from the "PlayStore" sheet; fails (vm::FeedError) when there is none.
  void Parse(const Quillop::Gdd::Sheets& sheets) override;

  /// Picks one game at random. On an empty list nothing is picked: the link and
  /// name are empty and the poster absent.
  void GetRandomGame(Engine& engine);
  /// Downloads the picked game's poster into randomTexture; ends at once, with
  /// no request, when the list has no entry at randomNumber. Run it on a scene
  /// object of the caller's: the download is dropped when that object goes.
  Routine getTexture(Engine& engine);

  const std::string& ownStoreLink() const { return ownStoreLink_; }

 private:
  std::string ownStoreLink_;
};

}  // namespace vm
