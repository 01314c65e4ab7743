/*
 * Exercises SceneLoadQueue on its own, with scenes whose builders do nothing. A request names a
 * scene and a number of calls to wait, and each takeDue stands for one frame. A newer accepted
 * request takes the place of the waiting one.
 */
#include "platform/core/SceneLoadQueue.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

SceneLoadQueue queueOf(std::initializer_list<const char*> names) {
  SceneLoadQueue queue;
  for (const char* name : names) queue.registerScene(name, [](Scene&) {});
  return queue;
}

TEST(SceneLoadQueue, ALoadIsDueAfterItsWaitingFramesAndOnlyOnce) {
  SceneLoadQueue queue = queueOf({"Menu"});
  ASSERT_TRUE(queue.request("Menu", 2));
  // A wait of 2 gives nothing twice and the name on the third call, which also empties the queue.
  EXPECT_EQ(queue.takeDue(), std::nullopt);
  EXPECT_EQ(queue.takeDue(), std::nullopt);
  EXPECT_EQ(queue.takeDue(), "Menu");
  EXPECT_EQ(queue.takeDue(), std::nullopt);
}

TEST(SceneLoadQueue, ALaterRequestReplacesTheWaitingOne) {
  SceneLoadQueue queue = queueOf({"Menu", "Level"});
  ASSERT_TRUE(queue.request("Menu", 1));
  ASSERT_TRUE(queue.request("Level", 0));
  EXPECT_EQ(queue.takeDue(), "Level");
  EXPECT_EQ(queue.takeDue(), std::nullopt);
}

TEST(SceneLoadQueue, AnUnknownSceneIsRefusedAndLeavesTheWaitingLoad) {
  SceneLoadQueue queue = queueOf({"Menu"});
  ASSERT_TRUE(queue.request("Menu", 0));
  // The name has to be checked before the waiting request is overwritten, or Menu would be lost.
  EXPECT_FALSE(queue.request("Nowhere", 0));
  EXPECT_FALSE(queue.hasScene("Nowhere"));
  EXPECT_EQ(queue.takeDue(), "Menu");
  EXPECT_EQ(queue.names(), (std::vector<std::string>{"Menu"}));
}

}  // namespace
}  // namespace vm
