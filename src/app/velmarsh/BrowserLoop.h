#pragma once

namespace vm {

class Engine;
class GameWindow;

/// The game in a web page: the browser calls one frame each time it paints, so
/// this hands the frame loop to it. The window and the engine must live as long
/// as the page (the caller lets go of them). With `driven`, frames
/// run only through the automation protocol, which the page's script reaches
/// through `velmarsh_drive` (the window keeps drawing and taking input between
/// requests, as the desktop game's `--drive` does).
void playInBrowser(GameWindow& window, Engine& engine, bool driven);

/// Whether the page runs on a device whose tilt it reports (a touch screen with
/// orientation events: a phone or a tablet), so that the tilt steering is worded for it.
bool pageCanTilt();

}  // namespace vm
