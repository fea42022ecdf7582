#pragma once
// PNG files of the backend, through libpng and zlib directly: pictures read
// into ARGB8888 surfaces, and surfaces written as RGBA (screenshots).

#include <string>
#include <string_view>

struct SDL_Surface;

namespace Engine {

// Decodes a PNG held in memory into a new ARGB8888 surface (the caller frees
// it); none with the reason in `error` when it is no PNG or broken. 16-bit
// channels are cut to 8; palettes, grey and tRNS become RGBA.
SDL_Surface* DecodePng(std::string_view bytes, std::string& error);

// Writes the surface as an 8-bit RGBA PNG, compressed for speed rather than
// size. False with the reason on failure.
bool WritePng(const SDL_Surface& surface, const std::string& path, std::string& error);

}  // namespace Engine
