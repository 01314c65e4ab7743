#include "app/velmarsh/ResetOp.h"

#include <limits>

#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"

namespace vm {

void registerResetOp(DriveSession& session, std::optional<std::uint64_t>& restartSeed) {
  Engine& engine = session.engine();
  session.addOp("reset", [&engine, &restartSeed](const nlohmann::json& request) {
    // The same range as --seed.
    const auto seed = requireWhole(request, "seed", 0, std::numeric_limits<std::int64_t>::max());
    restartSeed = static_cast<std::uint64_t>(seed);
    engine.quit();  // the session ends after this reply; the runner starts the fresh run
    return nlohmann::json{{"seed", seed}};
  });
}

}  // namespace vm
