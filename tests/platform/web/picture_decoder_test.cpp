/*
 * Decodes PNGs of one colour and checks that a picture with a side over kMaxKeptPictureSide is
 * scaled down to it in proportion, while smaller ones keep their size.
 */
#include <gtest/gtest.h>

#include "platform/web/PictureDecoder.h"
#include "platform/web/WebClientConfig.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

TEST(PictureDecoder, PicturesLargerThanTheUiDrawsAreScaledDownOnDecodeKeepingTheirShapeAndColour) {
  // The second case shrinks 2048 to 512, a quarter, so the kept side is a quarter of the largest
  // one allowed. For 600 by 3000 the width comes to 204.8 and is cut to 204, not rounded up.
  const struct {
    int width, height;
    int keptWidth, keptHeight;
  } cases[] = {
      {kMaxPictureSide, kMaxPictureSide, kMaxKeptPictureSide, kMaxKeptPictureSide},
      {kMaxPictureSide, 2048, kMaxKeptPictureSide, 512},
      {600, 3000, 204, kMaxKeptPictureSide},
      {kMaxKeptPictureSide, 20, kMaxKeptPictureSide, 20},
      {300, 200, 300, 200},
  };
  for (const auto& c : cases) {
    const auto decoded = decodePicture(test::solidPng(c.width, c.height, 0x11223344u), "poster");
    const auto* picture = std::get_if<Texture>(&decoded);
    // The text is fetched only when the check fails; on success the variant holds a Texture and
    // std::get for the string would throw.
    ASSERT_NE(picture, nullptr) << c.width << " x " << c.height << ": " << std::get<std::string>(decoded);
    EXPECT_EQ(picture->width, c.keptWidth) << c.width << " x " << c.height;
    EXPECT_EQ(picture->height, c.keptHeight) << c.width << " x " << c.height;
    ASSERT_EQ(picture->pixels->size(), static_cast<std::size_t>(c.keptWidth) * c.keptHeight * 4);
    const std::vector<std::uint8_t>& pixels = *picture->pixels;
    // Row times width plus column, at four bytes a pixel. For 300 by 200 that is (100 * 300 + 150)
    // * 4 = 120600, inside the length checked above.
    const std::size_t middle = (static_cast<std::size_t>(c.keptHeight / 2) * c.keptWidth + c.keptWidth / 2) * 4;
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin() + middle, pixels.begin() + middle + 4)),
              (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}))
        << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace vm
