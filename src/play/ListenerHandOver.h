#pragma once

namespace vm {

class Engine;

/// Outside the play scene the lasting "ForSound" object holds the one audio
/// listener; during a level the chase camera does.

/// Moves the listener from "ForSound" to the chase camera, when both exist.
void hearThroughChaseCamera(Engine& engine);
/// Moves the listener back to "ForSound", before another scene loads.
void hearThroughLastingSound(Engine& engine);

}  // namespace vm
