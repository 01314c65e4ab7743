#pragma once

namespace vm {

class DriveSession;

/// Adds the op "events": what reached the analytics service since the last
/// "events", in order.
void registerAnalyticsOps(DriveSession& session);

}  // namespace vm
