#pragma once

namespace vm {

class DriveSession;
class Engine;
struct Services;
struct Settings;

/// Fills in the services that the settings configure (the analytics events file, ...).
void configureServices(Services& services, const Settings& settings);

/// Connects the services' warnings to the engine's debug log.
void connectServiceWarnings(Engine& engine);

/// Adds the game's own ops to the automation protocol (analytics events, ...).
void registerGameOps(DriveSession& session);

}  // namespace vm
