#pragma once
// FontLibrary: finds and opens the game's fonts (DejaVu Sans for text, Noto
// Color Emoji for emoji) and hands them out as the FontSet that labels use.
// Fonts are assets: they live for the whole run.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/Font.h"

namespace Engine {

class TtfFont;

// Font files; an empty path is looked up in the usual system folders.
struct FontFiles {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
    std::string emoji;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library the game draws with.
    static FontLibrary& Shared();
    // Loads the shared library if it is not loaded yet and makes it the
    // default fonts of every Text. False with the reason when a font is missing.
    static bool EnsureShared(std::string& error);

    // Opens the fonts; the regular and the emoji face are required, a missing
    // bold or italic face falls back to regular. The error names the file
    // looked for and the Debian package that provides it.
    bool Load(const FontFiles& files, std::string& error);
    bool IsLoaded() const { return _regular != nullptr; }

    const FontSet& Fonts() const { return *_set; }
    TtfFont& Regular() const { return *_regular; }
    TtfFont* Face(FontStyle style) const;
    TtfFont& Emoji() const { return *_emoji; }
    // The emoji font's own code point for a joined sequence (woman, ZWJ,
    // laptop; selectors left out), or 0. Only the page's cut-down font has
    // them, beside it in emoji-sequences.txt: its SDL_ttf has no shaper to
    // join a sequence, so it draws the joined glyph by that code point.
    char32_t JoinedEmoji(std::string_view utf8) const;

    // Where the files were found (for messages).
    const FontFiles& Files() const { return _files; }

    // The usual place of each font on this system, or empty.
    static std::string FindSystemFont(std::string_view fileName);

private:
    void LoadJoinedEmoji(const std::string& path);

    FontFiles _files;
    std::unique_ptr<TtfFont> _regular, _bold, _italic, _boldItalic, _emoji;
    std::unique_ptr<FontSet> _set;
    std::map<std::u32string, char32_t> _joinedEmoji;
};

}  // namespace Engine
