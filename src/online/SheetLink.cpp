#include "online/SheetLink.h"

#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/Services.h"

namespace vm {

namespace {

/// The link as the log shows it: control characters from the sheet become '?'.
std::string printable(const std::string& url) {
  std::string shown = url;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

}  // namespace

bool openSheetLink(Engine& engine, const std::string& url) {
  if (!isOpenableLink(url)) {
    engine.log().warning("link ignored, not an http or https address: '" + printable(url) + "'");
    return false;
  }
  if (engine.services().links->open(url)) return true;
  engine.log().warning("link could not be opened: " + url);
  return false;
}

}  // namespace vm
