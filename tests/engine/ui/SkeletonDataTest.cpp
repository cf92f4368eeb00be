/*
 * Parses skeleton and atlas text held in the tests themselves and checks the data that comes out,
 * the poses sampled from it at given times, and the refusal of broken input. The fixture parses
 * one small skeleton before each of its tests and keeps it with its single animation, so sampling
 * tests only pick bones, slots and times. The atlas tests then match the pictures the skeleton
 * names against the regions of a page.
 */
#include "engine/ui/SkeletonData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::AtlasData;
using engine::SkeletonData;

// A root, a child bone turned 90 degrees and moved up, and one animation keyed on both.
const char* kSkeleton = R"({
  "format": "updraft-skeleton", "version": 1,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "y": 10, "rotation": 90, "scaleX": 2}
  ],
  "slots": [
    {"name": "glow", "bone": "arm", "attachment": "flash", "alpha": 0.5}
  ],
  "animations": {
    "animation": {
      "duration": 2,
      "bones": {
        "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 100, "y": 0}]},
        "arm": {"rotate": [{"time": 0.5, "angle": 0}, {"time": 1.5, "angle": -90}],
                "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}
      },
      "slots": {
        "glow": {"alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
                 "attachment": [{"time": 1, "name": "smoke"}, {"time": 1.5, "name": null}]}
      }
    }
  }
})";

class SkeletonDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto parsed = SkeletonData::parse(kSkeleton, &error);
    ASSERT_TRUE(parsed) << error;
    data = *parsed;
    // Looked up in the fixture's own copy, not in the local result, which is gone when SetUp
    // returns. Assigning data again later would call for a new lookup.
    anim = data.findAnimation("animation");
    ASSERT_NE(anim, nullptr);
  }
  SkeletonData data;
  const engine::AnimationData* anim = nullptr;
};

TEST_F(SkeletonDataTest, ReadsBonesSlotsAndAnimations) {
  ASSERT_EQ(data.bones().size(), 2u);
  EXPECT_EQ(data.bones()[1].parent, 0);
  EXPECT_FLOAT_EQ(data.bones()[1].setup.rotation, 90);
  EXPECT_EQ(data.slots()[0].bone, data.findBone("arm"));
  EXPECT_FLOAT_EQ(anim->duration, 2);
  // An unknown bone gives index -1, while an unknown animation gives a null pointer.
  EXPECT_EQ(data.findBone("leg"), -1);
  EXPECT_EQ(data.findAnimation("idle"), nullptr);
}

TEST_F(SkeletonDataTest, SamplesAddToTheSetupPoseBetweenAndBeyondTheKeys) {
  int root = data.findBone("root"), arm = data.findBone("arm");
  struct Case {
    float t, rootX, armRotation, armScaleX;
  };
  // At 0.25 the root is a quarter of the way to 100, so x is 25; the arm's scale key is 1.5 and
  // multiplies the setup scale of 2, giving 3. At 1 the angle is halfway from 0 to -90, and 90 -
  // 45 = 45. At 9, past the duration, the last keys hold.
  for (Case c :
       {Case{0, 0, 90, 2}, Case{0.25f, 25, 90, 3}, Case{1, 100, 45, 6}, Case{1.5f, 100, 0, 6}, Case{9, 100, 0, 6}}) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(data.sampleBone(*anim, root, c.t).x, c.rootX);
    engine::BonePose pose = data.sampleBone(*anim, arm, c.t);
    EXPECT_FLOAT_EQ(pose.rotation, c.armRotation);  // before the first key the first key holds
    EXPECT_FLOAT_EQ(pose.scaleX, c.armScaleX);
    // The arm has no translate keys, so its setup height stays at every time.
    EXPECT_FLOAT_EQ(pose.y, 10);
  }
}

TEST_F(SkeletonDataTest, WorldTransformComposesThroughTheParents) {
  // At t = 1 the root has moved 100 right; the arm, 10 up, turned 45 degrees clockwise and scaled
  // 6 along x, carries its local x axis down and to the right.
  engine::Affine world = data.boneWorldTransform(*anim, data.findBone("arm"), 1);
  EXPECT_NEAR(world.tx, 100, 1e-4);
  EXPECT_NEAR(world.ty, 10, 1e-4);
  // Carries the local point (1, 0) into the world; its y is 0, so only a, b and the translation
  // count.
  float x = world.a * 1 + world.tx, y = world.b * 1 + world.ty;
  // The sine and cosine of 45 degrees are both the square root of 0.5, so the point lands near
  // (104.24, 5.76).
  EXPECT_NEAR(x, 100 + 6 * std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(y, 10 - 6 * std::sqrt(0.5f), 1e-3);
}

TEST_F(SkeletonDataTest, SlotsFadeAndSwitchPictures) {
  int glow = data.findSlot("glow");
  // The keys give 0.5 halfway from 1 to 0, and that replaces the setup alpha of 0.5; a product of
  // the two would be 0.25.
  EXPECT_FLOAT_EQ(data.sampleSlotAlpha(*anim, glow, 0.5f), 0.5f);
  EXPECT_EQ(data.sampleSlotAttachment(*anim, glow, 0.9f), "flash");  // setup until the first key
  // Attachments switch in steps: the key at 1 holds until the one at 1.5, whose null name reads
  // back as an empty string.
  EXPECT_EQ(data.sampleSlotAttachment(*anim, glow, 1.2f), "smoke");
  EXPECT_EQ(data.sampleSlotAttachment(*anim, glow, 1.7f), "");
}

TEST(SkeletonDataParse, RejectsBrokenFilesWithAReason) {
  struct Case {
    const char* what;
    std::string json;
  };
  // A valid format and version, so that the cases built on it fail for their own defect and not
  // for the header.
  const std::string head = R"({"format": "updraft-skeleton", "version": 1, )";
  for (
      const Case& c : {
          Case{"not JSON", "{bones"},
          Case{"another format", R"({"format": "other", "version": 1, "bones": [{"name": "root"}]})"},
          Case{"no bones", head + R"("bones": []})"},
          Case{"parent after child", head + R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
          Case{"bone twice", head + R"("bones": [{"name": "a"}, {"name": "a"}]})"},
          Case{"slot on unknown bone", head + R"("bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
          Case{
              "keys going backwards",
              head +
                  R"("bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})"},
          Case{
              "keys past the duration",
              head +
                  R"("bones": [{"name": "a"}], "animations": {"m": {"duration": 0.5, "bones": {"a": {"rotate": [{"time": 1, "angle": 0}]}}}}})"},
          Case{"a text where a number belongs", head + R"("bones": [{"name": "a", "x": "left"}]})"},
      }) {
    std::string error;
    EXPECT_FALSE(SkeletonData::parse(c.json, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(AtlasDataParse, ReadsThePageAndItsRegions) {
  std::string error;
  auto atlas = AtlasData::parse(
      "updraft-atlas 1\n# comment\npage skeleton.png 256 128\nregion flash 0 0 128 128\n"
      "region smoke 128 0 64 64  # trailing comment\n",
      &error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_EQ(atlas->page, "skeleton.png");
  ASSERT_NE(atlas->findRegion("smoke"), nullptr);
  EXPECT_EQ(atlas->findRegion("smoke")->x, 128);
  EXPECT_EQ(atlas->findRegion("ring"), nullptr);

  // The skeleton names flash in its slot and smoke in an animation key, and the atlas has both.
  auto skeleton = SkeletonData::parse(kSkeleton);
  ASSERT_TRUE(skeleton);
  EXPECT_TRUE(skeleton->missingRegions(*atlas).empty());
}

TEST(AtlasDataParse, RejectsBrokenAtlases) {
  // In order: empty text, no header line, an unknown version, a region before any page, a region
  // that ends at 5 + 6 = 11 on a page of 10, a region name used twice, a region with three numbers
  // in place of four, and an unknown keyword.
  for (const char* text :
       {"", "page a.png 10 10\n", "updraft-atlas 2\npage a.png 10 10\n", "updraft-atlas 1\nregion r 0 0 1 1\n",
        "updraft-atlas 1\npage a.png 10 10\nregion r 5 5 6 6\n",
        "updraft-atlas 1\npage a.png 10 10\nregion r 0 0 2 2\nregion r 2 2 2 2\n",
        "updraft-atlas 1\npage a.png 10 10\nregion r 0 0 2\n", "updraft-atlas 1\npage a.png 10 10\nfont x\n"}) {
    std::string error;
    EXPECT_FALSE(AtlasData::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AtlasDataParse, NamesRegionsTheSkeletonLacks) {
  auto atlas = AtlasData::parse("updraft-atlas 1\npage a.png 256 256\nregion flash 0 0 8 8\n");
  auto skeleton = SkeletonData::parse(kSkeleton);
  ASSERT_TRUE(atlas && skeleton);
  // Smoke appears only in an animation key, so the search must cover the keys as well as the
  // slots' setup pictures. The key with a null name adds nothing to the list.
  EXPECT_EQ(skeleton->missingRegions(*atlas), std::vector<std::string>{"smoke"});
}

}  // namespace
