#pragma once

namespace vm {

class CarCamera;
class Image;
class PlayArea;
class RawImage;
class Scene;
class SceneObject;

/// The parking indicators that the player cars' collision components drive.
struct ParkingIndicators {
  Image* fillBar = nullptr;
  RawImage* turnAround = nullptr;
  RawImage* clearCheckpoint = nullptr;
};

/// Builds the play area's canvas: the driving display, every panel and label
/// and button of the play area, bound to their operations, and fills the
/// play area's and the car camera's UI references.
ParkingIndicators buildPlayAreaUi(Scene& scene, PlayArea& area, CarCamera& carCamera);

}  // namespace vm
