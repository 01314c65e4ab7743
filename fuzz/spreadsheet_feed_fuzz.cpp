// libFuzzer target: feed XML must become worksheets and sheets or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/GameURL.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/web/SpreadsheetFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  try {
    vm::parseWorksheetFeed(xml, "https://feeds.test/feeds/worksheets/id/public/full");
  } catch (const vm::FeedError&) {
  }
  vm::Log log;  // no sinks: the warnings go nowhere
  const vm::Locale locale;
  try {
    // The cells go the whole way: into a sheet, through every reader and into the list.
    Quillop::Gdd::Sheets sheets;
    const auto& sheet = sheets.try_emplace("PlayStore", "PlayStore", vm::parseCellFeed(xml), log, locale).first->second;
    for (const Quillop::Gdd::Row& row : sheet) {
      row.ParseInt("Game Name", 0);
      row.ParseFloat("Game URL", 0);
      row.ParseBool("Poster URL");
      row.ParseSequence<std::string>("Game Name", [](const std::string& piece) { return piece; }, {',', ';'});
    }
    vm::GameURL list("https://store.test/store/apps/details?id=com.korvadel.velmarsh");
    list.Parse(sheets);
  } catch (const vm::FeedError&) {
  }
  return 0;
}
