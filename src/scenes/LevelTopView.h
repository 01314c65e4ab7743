#pragma once

#include "platform/ui/Texture.h"

namespace vm {

struct LevelLayout;

/// A picture of a level's area seen from above, north up, for the loading screen:
/// its obstacles, the traffic cars where they start, the checkpoints in route order
/// (the first green, the rest orange) and the parking place, fitted to `width` x `height`.
Texture levelTopView(const LevelLayout& level, int width, int height);

}  // namespace vm
