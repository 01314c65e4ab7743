#pragma once

namespace vm {

class Scene;
class SceneObject;

/// The lasting sound object "ForSound": the background music and the button
/// click, and the audio listener while no level runs. A copy in a later scene
/// removes itself.
SceneObject& buildForSound(Scene& scene);

/// The lasting analytics front "AnalyticsManager", holding the cross-promotion
/// list of the build's own content.
SceneObject& buildAnalyticsManager(Scene& scene);

/// Adds to `scene` each lasting object that no earlier scene of the run has
/// made: "AnalyticsManager", "ForSound" and the rewarded-video hub "GogleAds".
/// A run started in a later scene (the loading screen, the play area) then has
/// them as one started at the start-up has.
void buildMissingLastingObjects(Scene& scene);

}  // namespace vm
