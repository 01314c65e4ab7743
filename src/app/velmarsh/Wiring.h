#pragma once

namespace vm {

class DriveSession;
struct Services;
struct Settings;

/// Fills in the services that the settings configure (analytics file, ...).
void configureServices(Services& services, const Settings& settings);

/// Adds the game's own ops to the automation protocol (analytics events, ...).
void registerGameOps(DriveSession& session);

}  // namespace vm
