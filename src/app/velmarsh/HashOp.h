#pragma once

namespace vm {

class DriveSession;

/// Adds {"op":"hash"}: replies {"hash": "<16 hex digits>"}, the state hash of the run at this frame.
void registerHashOp(DriveSession& session);

}  // namespace vm
