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

}  // namespace vm
