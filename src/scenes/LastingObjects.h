#pragma once

namespace vm {

class Scene;
class SceneObject;

/// The lasting sound object "ForSound": the background music and the button
/// click, and the audio listener while no level runs. A copy in a later scene
/// removes itself.
SceneObject& buildForSound(Scene& scene);

}  // namespace vm
