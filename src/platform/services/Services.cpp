/*
 * Counts what the services still owe, a missing service as zero, and defines the special members
 * after including PrefsStore's header.
 */
#include "platform/services/Services.h"

#include "platform/prefs/PrefsStore.h"

namespace vm {

std::size_t Services::answersOwed() const {
  return (web ? web->unfinished() : 0) + (analytics ? analytics->checksRunning() : 0);
}

Services::Services() = default;
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

}  // namespace vm
