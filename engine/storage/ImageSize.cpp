/*
 * Checks a picture's size from the first 24 bytes of a PNG, without decoding it. CheckImageSize
 * hands those bytes to PngSize and the result to ImageSizeProblem, whose empty answer means that
 * the picture fits. A file that cannot be opened, or is no PNG, passes.
 */
#include "engine/storage/ImageSize.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

namespace Engine {

bool PngSize(std::string_view bytes, int& width, int& height) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return false;
    auto read32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Without the cast, a byte of 0x80 or more could turn negative and overwrite the higher
        // bytes with ones. Bytes 00 00 04 38 give 1080.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = read32(16);
    const std::uint32_t h = read32(20);
    // The format caps both at 2^31 - 1.
    width = static_cast<int>(w & 0x7FFFFFFFu);
    height = static_cast<int>(h & 0x7FFFFFFFu);
    return true;
}

std::string ImageSizeProblem(const std::string& path, int width, int height) {
    if (width <= kMaxImageSide && height <= kMaxImageSide) return "";
    return path + ": the picture is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than the " + std::to_string(kMaxImageSide) +
           " a side the game takes; scale it down";
}

bool CheckImageSize(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // what cannot be read is reported where it is read
    char header[24];
    // A short read needs no retry: PngSize refuses fewer than 24 bytes, and the file then passes.
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    int width = 0, height = 0;
    if (n <= 0 || !PngSize(std::string_view(header, static_cast<std::size_t>(n)), width, height))
        return true;
    error = ImageSizeProblem(path, width, height);
    return error.empty();
}

}  // namespace Engine
