#pragma once

namespace vm {

class RectTransform;

/// The gear button shows one half of its picture through its pivot: the lower
/// half for drive, the upper half for reverse. Flips `button` to the other
/// half and returns true when it now shows reverse.
bool flipGearPicture(RectTransform& button);

}  // namespace vm
