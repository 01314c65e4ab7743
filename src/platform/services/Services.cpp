#include "platform/services/Services.h"

#include "platform/prefs/PrefsStore.h"

namespace vm {

Services::Services() = default;
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

}  // namespace vm
