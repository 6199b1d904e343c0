// PNG pictures written by our own code (util/Deflate compresses them): no compression library is
// needed, which the Windows build has none of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG file of a width × height picture, rows top-down, one byte a pixel.
std::vector<uint8_t> EncodeGreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels);
// The same for a colour picture: three bytes a pixel, red, green, blue.
std::vector<uint8_t> EncodeRgbPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels);
