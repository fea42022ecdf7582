#include "engine/backend/sdl/FontLibrary.h"

#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/TtfFont.h"
#include "engine/storage/Json.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// The emoji font's only bitmap strike.
constexpr int kEmojiStrike = 109;

const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/truetype/noto/",
    "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/noto/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/truetype/",
    "/usr/local/share/fonts/",
    "/usr/share/fonts/google-noto-emoji/",
};

// Pictographs the text face has in black and white but the colour font draws
// better: the text face declines them so they fall back to the emoji font.
const std::pair<char32_t, char32_t> kPictographs[] = {
    {0x1F000, 0x1F0FF}, {0x1F100, 0x1F1FF}, {0x1F300, 0x1F6FF},
    {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1FAFF},
};

std::string Pick(const std::string& given, std::string_view fileName) {
    return given.empty() ? FontLibrary::FindSystemFont(fileName) : given;
}

std::unique_ptr<TtfFont> OpenOptional(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string ignored;
    return TtfFont::Open(path, ignored);
}
}  // namespace

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() {
    if (_set && Text::DefaultFonts() == _set.get()) Text::SetDefaultFonts(nullptr);
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

bool FontLibrary::EnsureShared(std::string& error) {
    FontLibrary& library = Shared();
    if (!library.IsLoaded() && !library.Load(FontFiles{}, error)) return false;
    Text::SetDefaultFonts(&library.Fonts());
    return true;
}

std::string FontLibrary::FindSystemFont(std::string_view fileName) {
    if (const char* dir = std::getenv("WORDCHAT_FONT_DIR"); dir && *dir) {
        std::string path = std::string(dir) + "/" + std::string(fileName);
        if (PathExists(path)) return path;
    }
    for (const char* folder : kFontFolders) {
        std::string path = std::string(folder) + std::string(fileName);
        if (PathExists(path)) return path;
    }
    return {};
}

bool FontLibrary::Load(const FontFiles& files, std::string& error) {
    FontFiles found;
    found.regular = Pick(files.regular, "DejaVuSans.ttf");
    found.emoji = Pick(files.emoji, "NotoColorEmoji.ttf");
    if (found.regular.empty()) {
        error =
            "the text font DejaVuSans.ttf was not found (looked in /usr/share/fonts); install the "
            "Debian "
            "package fonts-dejavu-core";
        return false;
    }
    if (found.emoji.empty()) {
        error =
            "the emoji font NotoColorEmoji.ttf was not found (looked in /usr/share/fonts); install "
            "the "
            "Debian package fonts-noto-color-emoji";
        return false;
    }
    std::string openError;
    auto regular = TtfFont::Open(found.regular, openError);
    if (!regular) {
        error = openError + " (the text font comes with the Debian package fonts-dejavu-core)";
        return false;
    }
    auto emoji = TtfFont::Open(found.emoji, openError, kEmojiStrike);
    if (!emoji) {
        error =
            openError + " (the emoji font comes with the Debian package fonts-noto-color-emoji)";
        return false;
    }
    found.bold = Pick(files.bold, "DejaVuSans-Bold.ttf");
    found.italic = Pick(files.italic, "DejaVuSans-Oblique.ttf");
    found.boldItalic = Pick(files.boldItalic, "DejaVuSans-BoldOblique.ttf");

    _files = found;
    _regular = std::move(regular);
    _emoji = std::move(emoji);
    _bold = OpenOptional(found.bold);
    _italic = OpenOptional(found.italic);
    _boldItalic = OpenOptional(found.boldItalic);
    for (TtfFont* face : {_regular.get(), _bold.get(), _italic.get(), _boldItalic.get()}) {
        if (!face) continue;
        for (const auto& [first, last] : kPictographs) face->Decline(first, last);
    }
    _set = std::make_unique<FontSet>(*_regular, _emoji.get());
    _set->SetFace(FontStyle::Bold, _bold.get());
    _set->SetFace(FontStyle::Italic, _italic.get());
    _set->SetFace(FontStyle::BoldItalic, _boldItalic.get());
    return true;
}

TtfFont* FontLibrary::Face(FontStyle style) const {
    switch (style) {
        case FontStyle::Regular:
            return _regular.get();
        case FontStyle::Bold:
            return _bold ? _bold.get() : _regular.get();
        case FontStyle::Italic:
            return _italic ? _italic.get() : _regular.get();
        case FontStyle::BoldItalic:
            if (_boldItalic) return _boldItalic.get();
            if (_bold) return _bold.get();
            return _italic ? _italic.get() : _regular.get();
    }
    return _regular.get();
}

}  // namespace Engine
