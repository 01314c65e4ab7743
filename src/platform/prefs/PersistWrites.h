#pragma once

namespace vm {

/// Makes the store's committed writes outlast the program. Natively they already
/// do: SQLite has written them to its file. In the browser the files live in
/// memory over IndexedDB, and this starts the copy of the saved-state folder to
/// IndexedDB (writes that come while one copy runs are taken by one more).
#ifdef __EMSCRIPTEN__
void persistWrites();
#else
inline void persistWrites() {}
#endif

}  // namespace vm
