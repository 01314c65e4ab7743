#pragma once

namespace vm {

class DriveSession;

/// Adds the ops that look at and act on scene objects: object, field, set,
/// call, place and click.
void registerObjectOps(DriveSession& session);

}  // namespace vm
