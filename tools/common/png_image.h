#pragma once
// Writes 8-bit RGB images as PNG files.
#include <cstdint>
#include <string>

// `rgb` holds width * height * 3 bytes, row by row. On failure returns false
// and says why in `error`.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& error);
