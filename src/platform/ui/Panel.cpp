/*
 * Exposes a panel's visibility by name and answers whether an object is hidden by a panel.
 */
#include "platform/ui/Panel.h"

#include "platform/core/Describe.h"
#include "platform/core/SceneObject.h"

namespace vm {

VM_DEFINE_COMPONENT(Panel)

void Panel::describe(Describe<Panel>& d) {
  d.property("shown", [](const Panel& p) { return p.shown(); })
      .op("show", &Panel::show)
      .op("hide", &Panel::hide)
      .op("setShown", &Panel::setShown);
}

// Starts at the object itself; one hidden panel on the way up is enough, whatever the others say.
bool Panel::isHidden(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (const Panel* panel : o->getComponents<Panel>())
      if (!panel->shown()) return true;
  return false;
}

void Panel::reportState(nlohmann::json& out) const { out["shown"] = shown_; }

}  // namespace vm
