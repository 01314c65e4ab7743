// The float trigonometry of every build, for the game and the physics library alike.
//
// glibc's and the browser build's C library (musl) round sinf, cosf, tanf, asinf, acosf,
// atan2f and hypotf differently in the last bit for a few per cent of arguments, and a
// seeded run must be the same run in the native game, its tests, the Python module and
// the browser. Each is defined here as the double function rounded once to float, on which
// both libraries agree (their double results may differ in the last bit, which the
// rounding to float leaves out). expf, logf and powf are the same code in both libraries
// and stay theirs; sqrtf, fmodf, remainderf and the roundings are exact in both.
//
// Linked whole into every program, so that the shared libraries it loads (Bullet) bind
// to these too; compiled without the compiler's built-in forms, which would turn the
// double call back into the float one. No <cmath>: its declarations of these functions
// differ between the two libraries.

extern "C" {
double sin(double);
double cos(double);
double tan(double);
double asin(double);
double acos(double);
double atan2(double, double);
double sqrt(double);

float sinf(float x);
float cosf(float x);
void sincosf(float x, float* s, float* c);
float tanf(float x);
float asinf(float x);
float acosf(float x);
float atan2f(float y, float x);
float hypotf(float x, float y);

float sinf(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(cos(static_cast<double>(x))); }
void sincosf(float x, float* s, float* c) {
  *s = sinf(x);
  *c = cosf(x);
}
float tanf(float x) { return static_cast<float>(tan(static_cast<double>(x))); }
float asinf(float x) { return static_cast<float>(asin(static_cast<double>(x))); }
float acosf(float x) { return static_cast<float>(acos(static_cast<double>(x))); }
float atan2f(float y, float x) { return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x))); }

// The squares of floats and their sum are exact or nearly so in double, and cannot
// overflow there; a NaN passes through. An infinite side gives infinity even beside a
// NaN, as the C standard has it.
float hypotf(float x, float y) {
  constexpr float kInfinity = __builtin_inff();
  if (x == kInfinity || x == -kInfinity || y == kInfinity || y == -kInfinity) return kInfinity;
  const double dx = static_cast<double>(x);
  const double dy = static_cast<double>(y);
  return static_cast<float>(sqrt(dx * dx + dy * dy));
}
}
