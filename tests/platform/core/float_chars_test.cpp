/*
 * Compares the fallback number conversions with std::to_chars and std::from_chars, used as the
 * reference, so it needs a standard library that has the floating-point forms. Writing is checked
 * on chosen and random values, reading on valid, partial and refused texts, and both on their
 * error codes.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/core/FloatChars.h"

// The fallback serves the browser build, whose C++ library lacks the floating-point
// forms; here it must agree with the standard library it stands in for.
namespace vm {
namespace {

template <typename T>
std::string standardText(T value) {
  // Ample room: the longest shortest form of a double, such as -1.7976931348623157e+308, takes 24
  // characters. No terminating zero is written, so the string is made from the returned end.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : "error";
}

template <typename T>
std::string fallbackText(T value) {
  char buffer[64];
  const auto [end, ec] = fallback::floatToChars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : "error";
}

TEST(FloatChars, FallbackWritesWhatTheStandardLibraryWrites) {
  // The list covers signed zero, infinities, the smallest and largest doubles, and sizes on both
  // sides of the switch between plain and exponent notation.
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1,
                            0.25,
                            1.0 / 3,
                            100.0,
                            1234567.0,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            123456789012345680.0,
                            1e-4,
                            1e-5,
                            0.00012345,
                            5e-324,
                            1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            2.5e-7,
                            60.0,
                            0.016666666666666666};
  for (double v : doubles) EXPECT_EQ(fallbackText(v), standardText(v)) << v;
  const float floats[] = {0.0f, 1.5f, -2.75f, 0.1f, 1.0f / 3, 1e10f, 3.4028235e38f, 1e-45f, 16.7f, 1e-5f};
  for (float v : floats) EXPECT_EQ(fallbackText(v), standardText(v)) << v;

  // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  for (int i = 0; i < 2000; ++i) {
    // Magnitudes stay below about 1e31, well inside the range of a float, so the narrowing cast
    // below cannot overflow.
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(fallbackText(v), standardText(v)) << v;
    ASSERT_EQ(fallbackText(static_cast<float>(v)), standardText(static_cast<float>(v))) << v;
  }
}

TEST(FloatChars, FallbackReadsAsStrictlyAsTheStandardLibrary) {
  // Some texts are read only in part: "12abc" gives 12 and stops at offset 2. Others, such as "+1"
  // and " 1", are refused outright.
  const char* texts[] = {"1.5",   "-0.25", "1e3", "1E-3", ".5", "5.",   "inf", "-inf", "nan",     "12abc",
                         "1e400", "",      " 1",  "+1",   "-",  "0x10", "abc", "1e",   "3.14159 "};
  for (const std::string text : texts) {
    double standard = -7, ours = -7;
    const auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto o = fallback::floatFromChars(text.data(), text.data() + text.size(), ours);
    EXPECT_EQ(o.ec, s.ec) << '"' << text << '"';
    EXPECT_EQ(o.ptr - text.data(), s.ptr - text.data()) << '"' << text << '"';
    // The value is compared only after a successful read, and not for NaN, which is unequal even
    // to itself.
    if (s.ec == std::errc{} && !std::isnan(standard)) {
      EXPECT_EQ(ours, standard) << '"' << text << '"';
    }
  }
  float f = 0;
  // Too small for a float, whose least positive value is about 1e-45, though a double holds it
  // easily.
  const std::string tiny = "1e-50";
  EXPECT_EQ(fallback::floatFromChars(tiny.data(), tiny.data() + tiny.size(), f).ec, std::errc::result_out_of_range);
}

TEST(FloatChars, FallbackReportsABufferTooSmall) {
  // "0.125" needs five characters, one more than fit.
  char buffer[4];
  EXPECT_EQ(fallback::floatToChars(buffer, buffer + sizeof buffer, 0.125).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace vm
