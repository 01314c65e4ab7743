#pragma once

#include <string>

namespace vm::test {

/// A PNG of `width` x `height` pixels, each the same RGBA colour.
std::string solidPng(int width, int height, unsigned rgba = 0x2080ffffu);

/// The bytes of a PNG header and IHDR claiming `width` x `height`, with no picture data.
std::string pngHeaderOnly(int width, int height);

}  // namespace vm::test
