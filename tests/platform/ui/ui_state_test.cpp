/*
 * Checks the sizes, shaders and state that UI components give out. A rectangle works out its size
 * from the nearest rectangle above it, shaders are looked up by name in a registry that belongs to
 * one engine, and the last test sets component fields and reads them back from the JSON that
 * reflect::describeReference builds for the object. Each test makes its own engine, so no objects
 * or added shaders carry over to another test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Text.h"

namespace vm {
namespace {

TEST(RectTransform, ARectangleSpansItsAnchorsShareOfItsParentPlusItsSizeDelta) {
  Program engine;
  SceneObject& root = engine.createObject("Canvas");
  RectTransform& canvas = root.addComponent<RectTransform>();
  canvas.anchorMin = {0, 0};
  canvas.anchorMax = {1, 1};
  // Anchors from 0 to 1 with no size delta give exactly the parent's size. The canvas has no
  // rectangle above it, so the reference canvas takes the parent's place.
  canvas.sizeDelta = {0, 0};
  SceneObject& half = engine.createObject("LeftHalf", &root);
  RectTransform& left = half.addComponent<RectTransform>();
  left.anchorMin = {0, 0};
  left.anchorMax = {0.5f, 1};
  left.sizeDelta = {-16, -100};
  // A plain object between two rectangles does not break the chain.
  SceneObject& group = engine.createObject("Group", &half);
  RectTransform& icon = engine.createObject("Icon", &group).addComponent<RectTransform>();
  // The anchors keep their starting values. The result of exactly 64 by 32 shows that those take
  // no share of the parent.
  icon.sizeDelta = {64, 32};

  EXPECT_EQ(canvas.rectSize(), RectTransform::kReferenceCanvas);
  // Half the parent's width less 16 and its whole height less 100. A result of 500 by 500
  // therefore stands for a parent of 1032 by 600.
  EXPECT_EQ(left.rectSize(), (Vec2{500, 500}));
  EXPECT_EQ(icon.parentRect(), &left);
  EXPECT_EQ(icon.rectSize(), (Vec2{64, 32}));
  EXPECT_EQ(reflect::describeReference(&half)["size"], nlohmann::json::array({500, 500}));
}

TEST(Shader, TheStandardShadersAreFoundByNameAndEachRunHasItsOwnRegistry) {
  Program engine;
  for (const char* name : {"Standard", "Diffuse", "Transparent/Diffuse", "Unlit/Color", "UI/Default"})
    EXPECT_TRUE(Shader::find(engine, name)) << name;
  EXPECT_TRUE(Shader::find(engine, "Transparent/Diffuse")->transparent);
  // An unknown name gives a result that tests false, so a caller has to check it before using it.
  EXPECT_FALSE(Shader::find(engine, "Transparent/Specular"));

  Shader::add(engine, {"Custom/Glass", true});
  EXPECT_TRUE(Shader::find(engine, "Custom/Glass"));
  // Created after the shader was added, so a registry shared between engines would show it here.
  Program fresh;
  EXPECT_FALSE(Shader::find(fresh, "Custom/Glass"));
}

TEST(UiState, AReferenceReportsTheStateOfEachUiComponentOnItsObject) {
  Program engine;
  SceneObject& star = engine.createObject("Star");
  RawImage& picture = star.addComponent<RawImage>();
  SceneObject& bar = engine.createObject("FillBar");
  Image& fill = bar.addComponent<Image>();
  SceneObject& label = engine.createObject("TimeText");
  label.addComponent<Text>().text = "01:15.45";
  SceneObject& checkpoint = engine.createObject("CheckPoint");
  checkpoint.addComponent<ParticleSystem>().startColor = Color::rgba8(104, 255, 0);
  Renderer& wall = checkpoint.addComponent<Renderer>();

  // Read before a texture is set; afterwards the entry holds the texture's name.
  EXPECT_TRUE(reflect::describeReference(&star)["picture"].is_null());
  picture.texture = Texture{"StarFull", 64, 64, nullptr};
  picture.color = Color::rgba8(255, 255, 255, 128);
  const auto starState = reflect::describeReference(&star);
  EXPECT_EQ(starState["picture"], "StarFull");
  // Colours are reported as floats with alpha last: the byte 128 becomes 128 / 255, about 0.502.
  EXPECT_FLOAT_EQ(starState["colour"][3].get<float>(), 128 / 255.0f);

  // The first pair names its type so that the list's element type can be deduced for the bare
  // braces after it. The amount is held between 0 and 1: 1.5 is kept as 1 and -0.2 as 0.
  for (auto [given, kept] : {std::pair{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}}) {
    fill.setFillAmount(given);
    EXPECT_FLOAT_EQ(reflect::describeReference(&bar)["fill"].get<float>(), kept) << given;
  }
  EXPECT_EQ(reflect::describeReference(&label)["text"], "01:15.45");

  // The dereference relies on this name being in a new engine's registry, which the shader test
  // above checks.
  wall.material.shader = *Shader::find(engine, "Transparent/Diffuse");
  wall.material.color.a = 0.3f;
  // Two components on this object have a colour. They are reported under separate keys, so neither
  // hides the other.
  const auto checkpointState = reflect::describeReference(&checkpoint);
  EXPECT_EQ(checkpointState["shader"], "Transparent/Diffuse");
  EXPECT_FLOAT_EQ(checkpointState["materialColour"][3].get<float>(), 0.3f);
  EXPECT_FLOAT_EQ(checkpointState["startColour"][0].get<float>(), 104 / 255.0f);
}

}  // namespace
}  // namespace vm
