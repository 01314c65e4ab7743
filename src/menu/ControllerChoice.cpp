/*
 * Turns a controller number into its name and into the tint of its picture, using the same
 * zero-based order for both.
 */
#include "menu/ControllerChoice.h"

#include "platform/math/Color.h"
#include "platform/ui/RawImage.h"

namespace vm {

namespace {

const Color kChosen = Color::rgba8(104, 255, 0, 255);
const Color kNotChosen = Color::rgba8(255, 255, 255, 255);

}  // namespace

std::optional<std::string> ControllerChoice::nameOf(int no) {
  // Number 3 is already past the end of kNames, and a negative one would read before its start.
  if (no < 0 || no >= kChoices) return std::nullopt;
  return kNames[no];
}

void ControllerChoice::mark(const std::vector<Ref<RawImage>>& pictures, int chosen) {
  // The index is compared as an int, so a chosen value of -1 matches no picture.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (RawImage* picture = pictures[i].get()) picture->color = static_cast<int>(i) == chosen ? kChosen : kNotChosen;
}

}  // namespace vm
