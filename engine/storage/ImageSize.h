#pragma once
// The size a picture file declares, read from its header before anything is
// decoded: a small PNG can declare 16000x16000 pixels, gigabytes once
// decoded.

#include <string>
#include <string_view>

namespace Engine {

// The widest and tallest picture the game takes, in pixels; a phone screen
// needs far less.
inline constexpr int kMaxImageSide = 2048;

// The width and height a PNG's header declares; false when bytes do not
// start like a PNG.
bool PngSize(std::string_view bytes, int& width, int& height);

// "" when width x height fits kMaxImageSide on both sides, else what is
// wrong and what to do, naming path.
std::string ImageSizeProblem(const std::string& path, int width, int height);

// True when path is not a PNG (other formats are checked once decoded) or
// is one within kMaxImageSide; else false with the problem in error.
bool CheckImageSize(const std::string& path, std::string& error);

}  // namespace Engine
