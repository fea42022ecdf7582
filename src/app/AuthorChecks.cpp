/*
 * Checks a content folder for its authors, either once or again after each change until a signal
 * stops it. Both ways build their CheckOptions in MakeOptions and leave the checking itself to
 * CheckContentMain. Name tables or fonts that fail to load switch off the checks that need them,
 * with a line in the output, and the rest still runs.
 */
#include "src/app/AuthorChecks.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <thread>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Utf16.h"
#include "src/app/App.h"
#include "src/app/Theme.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentCheck.h"
#include "src/content/EmojiNames.h"
#include "src/game/ContentReloader.h"

namespace App {

namespace {}  // namespace

int MaxLegibleRowLetters() {
    // A row is its cells, the spacing between them and the margins; the
    // builder scales the first row down to fit the canvas.
    using namespace Theme;
    int letters = 0;
    // Tries ever longer rows and keeps the last one whose scaled cells are still legible. The
    // result is 0 if even one letter is too small, and 99 at most.
    for (int n = 1; n < 100; ++n) {
        // Three letters, for example, take three cells, two gaps and both side margins.
        const float width = n * kCellSize + (n - 1) * kSpacing + 2 * kBoardMargin;
        if (kCellSize * LevelBuilder::FittedScale(width, kCanvasWidth) < kMinLegibleCellSize) break;
        letters = n;
    }
    return letters;
}

namespace {

// Code points that only join or restyle the pictures around them.
bool IsJoiner(char32_t c) {
    return c == 0x200D || c == 0xFE0F || c == 0xFE0E;
}

// The returned options point to the given names, so the caller has to keep that object alive for
// as long as it uses them.
CheckOptions MakeOptions(EmojiNames& names, std::ostream& out) {
    // Image sprites name paths under the assets folder, wherever we run from.
    Engine::AssetStore::Shared().SetAssetRoot(AssetsDir());
    CheckOptions options;
    options.maxRowLetters = MaxLegibleRowLetters();
    std::string error;
    if (names.Load(AssetsDir() + "/data/emoji_names.tsv", error)) {
        options.names = &names;
        // The names are already in use here, so a failure to load the player names only adds a
        // notice and leaves the name check on.
        if (!names.LoadPlayerNames(AssetsDir() + "/data/emoji_player_names.tsv", error))
            out << "check-content: " << error << "; hints are read by their CLDR names only\n";
    } else {
        out << "check-content: " << error << "; hint names are not checked\n";
    }
    if (Engine::FontLibrary::EnsureShared(error)) {
        const Engine::TtfFont& emoji = Engine::FontLibrary::Shared().Emoji();
        options.canDraw = [&emoji](std::string_view text) {
            const std::u16string units = Engine::Utf8ToUtf16(text);
            for (std::size_t i = 0; i < units.size(); ++i) {
                char32_t c = units[i];
                // Characters above 0xFFFF arrive as two UTF-16 units and must be joined before the
                // font is asked. 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600; the
                // inner ++i skips the second unit.
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
                }
                // Joiners and variation selectors have no picture of their own, so a font without
                // glyphs for them must not fail the text.
                if (!IsJoiner(c) && !emoji.HasGlyph(c)) return false;
            }
            return true;
        };
    } else {
        out << "check-content: " << error << "; emoji are not checked against the font\n";
    }
    return options;
}

// The handler does nothing but set this flag, because little else is allowed inside a signal
// handler; the watch loop polls it.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

}  // namespace

int CheckContentForAuthors(const std::string& contentDir, std::ostream& out, bool table) {
    EmojiNames names;
    const CheckOptions options = MakeOptions(names, out);
    return CheckContentMain(contentDir, out, options,
                            table ? CheckReport::Table : CheckReport::Summary);
}

int WatchContent(const std::string& contentDir, std::ostream& out) {
    EmojiNames names;
    const CheckOptions options = MakeOptions(names, out);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Taken before the first check, so that a file saved while the check runs differs from this
    // snapshot and triggers another one.
    auto seen = SnapshotFolder(contentDir);
    int code = CheckContentMain(contentDir, out, options);
    out << "check-content: " << (code == 0 ? "ok" : "errors") << "; watching " << contentDir
        << " (Ctrl+C to stop)" << std::endl;
    while (!gStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        auto now = SnapshotFolder(contentDir);
        if (now == seen) continue;
        // Stored before checking again, for the same reason.
        seen = std::move(now);
        out << "check-content: " << contentDir << " changed, checking again" << std::endl;
        code = CheckContentMain(contentDir, out, options);
        out << "check-content: " << (code == 0 ? "ok" : "errors") << std::endl;
    }
    // The exit code is that of the latest check, so errors fixed while watching no longer count.
    return code;
}

}  // namespace App
