/*
 * Turns sprite names into Sprite records, each made once and kept in a map for the life of the
 * store. GetSprite looks in the map, then among the refused names, and only then parses. Parsing
 * looks at the text alone and not at the disk, so a sprite can exist for an image file that does
 * not. The picture's size arrives later, through SetSpriteSize. The path functions at the end work
 * out which file to load and which of its scales suits the output.
 */
#include "engine/storage/AssetStore.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/storage/Json.h"

namespace Engine {

namespace {

constexpr std::string_view kEmojiPrefix = "emoji:";
constexpr std::string_view kImagePrefix = "image:";

bool CheckImagePath(std::string_view path, std::string& reason) {
    if (path.empty()) {
        reason = "no path after \"image:\"";
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        reason = "use '/' between folders, not '\\'";
        return false;
    }
    if (path.front() == '/') {
        reason = "the path must be relative to the assets folder";
        return false;
    }
    // Each part between slashes is judged whole: "a//b" and "a/" fail on an empty part, while
    // "a..b" passes.
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") {
            reason = "the path has an empty, \".\" or \"..\" part";
            return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

AssetStore& AssetStore::Shared() {
    static AssetStore store;
    return store;
}

bool AssetStore::ParseSpriteName(std::string_view name, Sprite& out, std::string& reason) {
    Sprite sprite;
    sprite.name = std::string(name);
    if (name.starts_with(kEmojiPrefix)) {
        std::string_view chars = name.substr(kEmojiPrefix.size());
        if (chars.empty()) {
            reason = "no characters after \"emoji:\"";
            return false;
        }
        if (!IsValidUtf8(chars)) {
            reason = "the characters are not valid UTF-8";
            return false;
        }
        sprite.kind = SpriteKind::Emoji;
        sprite.emoji = std::string(chars);
    } else if (name.starts_with(kImagePrefix)) {
        std::string_view path = name.substr(kImagePrefix.size());
        if (!CheckImagePath(path, reason)) return false;
        sprite.kind = SpriteKind::Image;
        sprite.path = std::string(path);
    } else {
        reason = "it starts with neither \"emoji:\" nor \"image:\"";
        return false;
    }
    out = std::move(sprite);
    return true;
}

const Sprite* AssetStore::GetSprite(std::string_view name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) return &it->second;
    // A refused name is answered here without parsing, so asking for it again and again logs
    // nothing more.
    if (_rejected.find(name) != _rejected.end()) return nullptr;
    Sprite sprite;
    std::string reason;
    if (!ParseSpriteName(name, sprite, reason)) {
        _rejected.emplace(name);
        const std::string shown = Excerpt(name);
        Log::Warning("AssetStore: ill-formed sprite name \"" + shown + "\": " + reason +
                     "; write \"emoji:<characters>\" or \"image:<path under assets>\"");
        return nullptr;
    }
    // The sprite is moved from in the same call, so the key needs its own copy of the name.
    std::string key = sprite.name;
    return &_sprites.emplace(std::move(key), std::move(sprite)).first->second;
}

const Sprite* AssetStore::FindSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

void AssetStore::SetSpriteSize(const Sprite& sprite, int width, int height) {
    auto it = _sprites.find(sprite.name);
    // The address is compared as well as the name, so a copy of a sprite changes nothing.
    if (it == _sprites.end() || &it->second != &sprite) return;
    it->second.width = width;
    it->second.height = height;
}

std::string AssetStore::ResolvePath(const Sprite& sprite) const {
    if (sprite.kind != SpriteKind::Image) return {};
    if (_root.empty()) return sprite.path;
    return _root.back() == '/' ? _root + sprite.path : _root + "/" + sprite.path;
}

std::string AssetStore::ImageScalePath(std::string_view path, int scale) {
    if (scale >= kImageScales) return std::string(path);
    const std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "v1.2/heart" at scale 1 becomes
    // "v1.2/heart@1x".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        dot = path.size();
    std::string out(path.substr(0, dot));
    out += '@';
    out += static_cast<char>('0' + scale);
    out += 'x';
    out += path.substr(dot);
    return out;
}

int AssetStore::ImageScaleFor(float outputPixelsPerPixel) {
    // A hair of tolerance: 360 wide is 1/3 give or take rounding.
    for (int scale = 1; scale < kImageScales; ++scale) {
        // An argument of 0.5 gives 1.5, too much for scale 1 (1.01) but within scale 2 (2.02); 0.7
        // gives 2.1 and falls through to scale 3.
        if (outputPixelsPerPixel * kImageScales <= scale * 1.01f) return scale;
    }
    return kImageScales;
}

}  // namespace Engine
