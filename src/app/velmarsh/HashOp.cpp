/*
 * Answers the hash request with the state of the session's engine, held by reference, so the
 * engine must outlive the handler.
 */
#include "app/velmarsh/HashOp.h"

#include "platform/automation/DriveSession.h"
#include "state/StateHash.h"

namespace vm {

void registerHashOp(DriveSession& session) {
  Engine& engine = session.engine();
  session.addOp("hash", [&engine](const nlohmann::json&) { return nlohmann::json{{"hash", stateHashText(engine)}}; });
}

}  // namespace vm
