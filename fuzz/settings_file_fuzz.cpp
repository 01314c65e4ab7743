// libFuzzer target: any settings file is read or refused with a SettingsError,
// never a crash, and a refused file leaves the settings as they were.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vm::Settings settings;
  const vm::Settings before = settings;
  try {
    vm::applySettingsText(settings, text, "fuzz.toml");
  } catch (const vm::SettingsError&) {
    if (settings.engine.seed != before.engine.seed || settings.storage.dataDir != before.storage.dataDir ||
        settings.locale.shortDate != before.locale.shortDate)
      __builtin_trap();
  }
  return 0;
}
