#pragma once

namespace vm {

class DriveSession;

/// Adds the ops that look at and steer the embedded outside services: "links"
/// (the addresses opened since the last call), "ads" (the rewarded-video
/// simulator's availability and outcome) and "ads.finish" (end the video now).
void registerServiceOps(DriveSession& session);

}  // namespace vm
