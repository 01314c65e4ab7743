#include "app/velmarsh/Autoplay.h"

#include <iostream>

#include "driver/LevelRun.h"
#include "platform/core/Engine.h"

namespace vm {

int runAutoplay(Engine& engine, const ProgramOptions& options) {
  enterLevel(engine, options.mode, options.subMode, options.level);
  const LevelResult result = playLevel(engine, options.mode, options.subMode, options.level, options.timeLimit);
  std::cout << toJson(result).dump() << '\n' << std::flush;
  return result.result == "win" ? 0 : 3;
}

}  // namespace vm
