/*
 * Checks that switching a component off and on again runs each hook exactly once per change.
 */
#include <gtest/gtest.h>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// Counts its enable and disable hooks.
class EnableCounter : public Component {
  VM_COMPONENT(EnableCounter)
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

VM_DEFINE_COMPONENT(EnableCounter)
void EnableCounter::describe(Describe<EnableCounter>&) {}

TEST(ComponentEnable, ReenablingAComponentRunsOnEnableOnce) {
  Program engine;
  auto& counter = engine.createObject("o").addComponent<EnableCounter>();
  // Adding the component to an active object already enabled it, so the count starts at 1 and one
  // more enable makes 2, without a tick.
  ASSERT_EQ(counter.enables, 1);
  counter.setEnabled(false);
  counter.setEnabled(true);
  EXPECT_EQ(counter.disables, 1);
  EXPECT_EQ(counter.enables, 2);
}

}  // namespace
}  // namespace vm
