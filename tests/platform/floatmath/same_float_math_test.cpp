#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

// The float trigonometry must give the same bits in every build: these values are the
// double functions rounded once to float. The rows were picked where one of the two C
// libraries (glibc natively, musl in the browser) rounds its own float function the
// other way; the same table runs in both builds.

namespace vm {
namespace {

using Unary = float (*)(float);
using Binary = float (*)(float, float);

struct Case {
  const char* function;
  float a;
  float b;  // the second argument of the two-argument functions
  float expected;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const Case kCases[] = {
    // glibc's own float functions round these the other way.
    {"sinf", 0x1.e12d7cp-2f, 0, 0x1.cfaa12p-2f},
    {"sinf", 0x1.31a6bep+1f, 0, 0x1.5e612ep-1f},
    {"cosf", 0x1.ef90a6p+0f, 0, -0x1.6d853cp-2f},
    {"cosf", 0x1.074d72p+2f, 0, -0x1.205f6ap-1f},
    {"tanf", 0x1.a0ee96p-3f, 0, 0x1.a6c9fap-3f},
    {"tanf", 0x1.73333ep-2f, 0, 0x1.845cb6p-2f},
    {"asinf", 0x1.def19p-5f, 0, 0x1.df3784p-5f},
    {"asinf", 0x1.d4acc4p-4f, 0, 0x1.d5b42p-4f},
    // ... and both libraries these.
    {"acosf", 0x1.7c8d9cp-3f, 0, 0x1.6246d2p+0f},
    {"acosf", 0x1.a805d2p-3f, 0, 0x1.5cbc1ep+0f},
    {"atan2f", 0x1.6c01a2p+1f, 0x1.d3261cp-2f, 0x1.69674ap+0f},
    {"atan2f", 0x1.633d06p+1f, 0x1.0ca57ep-1f, 0x1.6249f8p+0f},
    // musl's these.
    {"tanf", 0x1.540ccap-4f, 0, 0x1.54d558p-4f},
    {"asinf", 0x1.66066ep-4f, 0, 0x1.667b8cp-4f},
    {"hypotf", 0x1.9295eap+1f, 0x1.3d07c6p-3f, 0x1.9312aap+1f},
    {"hypotf", 0x1.8f1412p+1f, 0x1.752542p-3f, 0x1.8fc25ep+1f},
    // The edges keep the C library's meaning.
    {"sinf", -0.0f, 0, -0.0f},
    {"sinf", kInf, 0, kNaN},
    {"acosf", 2.0f, 0, kNaN},
    {"atan2f", 0.0f, -1.0f, 0x1.921fb6p+1f},
    {"hypotf", 3.0f, 4.0f, 5.0f},
    {"hypotf", 0x1p+100f, 0x1p+100f, 0x1.6a09e6p+100f},  // no overflow on the way
    {"hypotf", 0x1p-100f, 0x1p-100f, 0x1.6a09e6p-100f},  // nor underflow
    {"hypotf", kNaN, 1.0f, kNaN},
    {"hypotf", kNaN, -kInf, kInf},
};

bool sameBits(float got, float expected) {
  if (std::isnan(expected)) return std::isnan(got);
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::memcpy(&a, &got, sizeof a);  // the browser's standard library has no std::bit_cast
  std::memcpy(&b, &expected, sizeof b);
  return a == b;
}

std::string shown(const Case& c) {
  char text[160];
  std::snprintf(text, sizeof text, "%s(%a, %a) should be %a", c.function, static_cast<double>(c.a),
                static_cast<double>(c.b), static_cast<double>(c.expected));
  return text;
}

/// The function as the game's own code calls it: through <cmath>, on a value the compiler
/// cannot fold. sinf and cosf of one value go as one sincosf call, as they do in the game.
float asTheGameCalls(const std::string& function, float a, float b) {
  volatile float va = a;
  volatile float vb = b;
  const float x = va;
  const float y = vb;
  if (function == "sinf" || function == "cosf") {
    const float s = std::sin(x);
    const float c = std::cos(x);
    return function == "sinf" ? s : c;
  }
  if (function == "tanf") return std::tan(x);
  if (function == "asinf") return std::asin(x);
  if (function == "acosf") return std::acos(x);
  if (function == "atan2f") return std::atan2(x, y);
  if (function == "hypotf") return std::hypot(x, y);
  ADD_FAILURE() << "no call for " << function;
  return 0;
}

TEST(SameFloatMath, TheGamesCallsGiveTheDoubleFunctionsRoundedOnce) {
  for (const Case& c : kCases) {
    EXPECT_PRED2(sameBits, asTheGameCalls(c.function, c.a, c.b), c.expected) << shown(c);
  }
}

#ifndef __EMSCRIPTEN__
/// What a shared library loaded with the program (Bullet) binds the name to.
void* boundForSharedLibraries(const char* function) { return dlsym(RTLD_DEFAULT, function); }

float callThrough(void* symbol, const Case& c) {
  const std::string function = c.function;
  if (function == "atan2f" || function == "hypotf") return reinterpret_cast<Binary>(symbol)(c.a, c.b);
  return reinterpret_cast<Unary>(symbol)(c.a);
}

TEST(SameFloatMath, SharedLibrariesBindToTheProgramsOwnFunctions) {
  for (const Case& c : kCases) {
    void* symbol = boundForSharedLibraries(c.function);
    ASSERT_NE(symbol, nullptr) << c.function;
    EXPECT_PRED2(sameBits, callThrough(symbol, c), c.expected) << shown(c);
  }
  void* sincos = boundForSharedLibraries("sincosf");
  ASSERT_NE(sincos, nullptr);
  float s = 0;
  float c = 0;
  reinterpret_cast<void (*)(float, float*, float*)>(sincos)(0x1.31a6bep+1f, &s, &c);
  EXPECT_PRED2(sameBits, s, 0x1.5e612ep-1f);
  EXPECT_PRED2(sameBits, c, -0x1.755574p-1f);
}

// Without the program's own functions the table would fail: the C library's differ on it.
TEST(SameFloatMath, TheCLibrarysOwnFunctionsDifferOnTheTable) {
  void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(libm, nullptr);
  for (const char* function : {"sinf", "cosf", "tanf", "asinf", "acosf", "atan2f"}) {
    void* own = dlsym(libm, function);
    ASSERT_NE(own, nullptr) << function;
    EXPECT_NE(own, boundForSharedLibraries(function)) << function << " is the C library's";
    int differing = 0;
    for (const Case& c : kCases) {
      if (c.function == std::string(function) && !sameBits(callThrough(own, c), c.expected)) ++differing;
    }
    EXPECT_GT(differing, 0) << "glibc's " << function << " gives the table's values";
  }
  dlclose(libm);
}
#endif

}  // namespace
}  // namespace vm
