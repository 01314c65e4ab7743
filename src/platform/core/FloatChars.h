#pragma once

#include <charconv>

namespace vm {

/// Floating-point text conversion with std::to_chars / std::from_chars meaning:
/// the shortest text that reads back to the same value, in the "C" locale, and
/// a strict reading (no leading space or '+', the whole number or an error).
/// The browser build's C++ library has the integer forms only; there these run
/// on the fallback below, elsewhere on the standard library.
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, float value);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

/// The fallback itself, built everywhere so that it is tested against the standard library.
namespace fallback {
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, float value);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
}  // namespace fallback

}  // namespace vm
