#include <emscripten.h>

#include "platform/prefs/PersistWrites.h"

namespace vm {
namespace {

// The page's script mounts the saved-state folder on IndexedDB and defines the sync (web/velmarsh-page.js).
EM_JS(void, syncSavedState, (), {
  if (Module.velmarshPersist) Module.velmarshPersist();
});

}  // namespace

void persistWrites() { syncSavedState(); }

}  // namespace vm
