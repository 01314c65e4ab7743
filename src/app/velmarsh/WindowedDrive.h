#pragma once

namespace vm {

class Engine;
class GameWindow;

/// The automation protocol with the window open: every frame a request steps
/// is drawn, a "screenshot" op writes a picture of the window, and between
/// requests the window keeps showing the game and the player's events reach it.
/// Returns the exit status.
int driveInWindow(GameWindow& window, Engine& engine);

}  // namespace vm
