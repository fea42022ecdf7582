/*
 * Finds the font files, opens them and joins the faces into the one FontSet that labels draw with.
 * Load takes each path from the caller or from FindSystemFont and opens the two required faces
 * before it changes a member; then it swaps in the faces, the joined-emoji table and a new set.
 * EnsureShared loads the shared library when needed and makes its set the default of Text.
 * Afterwards Face and JoinedEmoji only read that state.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/core/Words.h"
#include "engine/storage/Json.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// The emoji font's only bitmap strike.
constexpr int kEmojiStrike = 109;

// Tried in this order, and the first folder that has the file wins. Each entry ends in a slash
// because the file name is appended directly.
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

// These variation selectors only choose between the text and the emoji look. JoinedEmoji drops
// them, so a sequence matches with or without them, while the table's keys are stored as written
// and must have none.
bool IsSelector(char32_t cp) {
    return cp == 0xFE0E || cp == 0xFE0F;
}

std::string Pick(const std::string& given, std::string_view fileName) {
    return given.empty() ? FontLibrary::FindSystemFont(fileName) : given;
}

// The reason for a failure is dropped: a null face is an accepted result here, and Face falls back
// to another style.
std::unique_ptr<TtfFont> OpenOptional(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string ignored;
    return TtfFont::Open(path, ignored);
}
}  // namespace

FontLibrary::FontLibrary() = default;
// Text keeps a bare pointer to the set, so it is withdrawn before the set goes. The comparison
// leaves a default that belongs to someone else in place.
FontLibrary::~FontLibrary() {
    if (_set && Text::DefaultFonts() == _set.get()) Text::SetDefaultFonts(nullptr);
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

// A failed load leaves IsLoaded false, so the next call tries again.
bool FontLibrary::EnsureShared(std::string& error) {
    FontLibrary& library = Shared();
    if (!library.IsLoaded() && !library.Load(FontFiles{}, error)) return false;
    // Setting them again would lay out every label anew (a renderer made
    // over a long chat would lay out the whole chat once more).
    if (Text::DefaultFonts() != &library.Fonts()) Text::SetDefaultFonts(&library.Fonts());
    return true;
}

std::string FontLibrary::FindSystemFont(std::string_view fileName) {
    // An empty variable counts as unset. A file missing from this folder is still looked up in the
    // system folders, so the folder may hold just some of the fonts.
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

    // No failure is returned from here on; the returns above leave the library as it was.
    _files = found;
    _regular = std::move(regular);
    _emoji = std::move(emoji);
    _bold = OpenOptional(found.bold);
    _italic = OpenOptional(found.italic);
    _boldItalic = OpenOptional(found.boldItalic);
    // The emoji face is not in this list, since it has to draw what the others decline.
    for (TtfFont* face : {_regular.get(), _bold.get(), _italic.get(), _boldItalic.get()}) {
        if (!face) continue;
        for (const auto& [first, last] : kPictographs) face->Decline(first, last);
    }
    _joinedEmoji.clear();
    // The slash is kept: "/a/NotoColorEmoji.ttf" gives "/a/emoji-sequences.txt". A path without a
    // slash gives the bare name, relative to the working directory.
    const std::size_t slash = found.emoji.rfind('/');
    const std::string sequences =
        (slash == std::string::npos ? std::string() : found.emoji.substr(0, slash + 1)) +
        "emoji-sequences.txt";
    if (PathExists(sequences)) LoadJoinedEmoji(sequences);
    // The faces stay owned by this library; a missing style is passed on as null.
    _set = std::make_unique<FontSet>(*_regular, _emoji.get());
    _set->SetFace(FontStyle::Bold, _bold.get());
    _set->SetFace(FontStyle::Italic, _italic.get());
    _set->SetFace(FontStyle::BoldItalic, _boldItalic.get());
    return true;
}

// Lines of hexadecimal code points: the sequence, "=", the font's own code
// point for it ("1F469 200D 1F4BB = F0008").
void FontLibrary::LoadJoinedEmoji(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) {
        Log::Warning(error + "; joined emoji are drawn as their parts");
        return;
    }
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // Without a final newline find gives npos, which min turns into the end of the text; start
        // then passes the end and the loop stops.
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, stop - start);
        start = stop + 1;
        // Blank lines are counted too, so the warning names the line an editor shows.
        ++number;
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;
        std::u32string sequence;
        bool joined = false, ok = true;
        char32_t target = 0;
        for (std::size_t i = 0; ok && i < words.size(); ++i) {
            const std::string word(words[i]);
            if (word == "=") {
                // A second "=" or one with nothing before it spoils the line.
                ok = !joined && !sequence.empty();
                joined = true;
                continue;
            }
            char* end = nullptr;
            const unsigned long cp = std::strtoul(word.c_str(), &end, 16);
            // The whole word must be hexadecimal. Zero is refused because target 0 means "none
            // yet", which is also how a second number after "=" is noticed. In "1F469 200D 1F4BB =
            // F0008" three code points go to the sequence and F0008 becomes the target.
            ok = *end == '\0' && cp > 0 && cp <= 0x10FFFF && (!joined || target == 0);
            if (joined)
                target = static_cast<char32_t>(cp);
            else
                sequence.push_back(static_cast<char32_t>(cp));
        }
        // A target still 0 means that the line had no "=" or nothing after it.
        if (!ok || target == 0) {
            Log::Warning(path + ":" + std::to_string(number) +
                         ": not a joined emoji (hexadecimal code points, '=', one code point); "
                         "the line is skipped");
            continue;
        }
        _joinedEmoji[sequence] = target;
    }
}

char32_t FontLibrary::JoinedEmoji(std::string_view utf8) const {
    if (_joinedEmoji.empty()) return 0;
    const std::u16string units = Utf8ToUtf16(utf8);
    std::u32string sequence;
    // DecodeUtf16 moves i past the units it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < units.size();) {
        const char32_t cp = DecodeUtf16(units, i);
        if (!IsSelector(cp)) sequence.push_back(cp);
    }
    const auto it = _joinedEmoji.find(sequence);
    return it == _joinedEmoji.end() ? 0 : it->second;
}

// Falls back to a face that is open, so the result is null only before a successful Load.
TtfFont* FontLibrary::Face(FontStyle style) const {
    switch (style) {
        case FontStyle::Regular:
            return _regular.get();
        case FontStyle::Bold:
            return _bold ? _bold.get() : _regular.get();
        case FontStyle::Italic:
            return _italic ? _italic.get() : _regular.get();
        case FontStyle::BoldItalic:
            // Without the exact face, weight is kept before slant: bold, then italic, then
            // regular.
            if (_boldItalic) return _boldItalic.get();
            if (_bold) return _bold.get();
            return _italic ? _italic.get() : _regular.get();
    }
    return _regular.get();
}

}  // namespace Engine
