#pragma once
// Owns the game's assets for the whole run and hands out sprites by name. The
// same name always gives the same Sprite, so sprites compare by address.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

enum class SpriteKind { Emoji, Image };

// One picture the game can show: a run of emoji drawn from the colour emoji
// font, or an image file under the asset root.
struct Sprite {
    std::string name;  // as written in content: "emoji:🐶", "image:ui/heart.png"
    SpriteKind kind = SpriteKind::Emoji;
    std::string emoji;  // the characters, UTF-8 (Emoji)
    std::string path;   // relative to the asset root, '/'-separated (Image)
    int width = 0;      // pixels; 0 until a backend has loaded it
    int height = 0;
};

class AssetStore {
public:
    AssetStore() = default;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The one store the game uses; lives until the process ends.
    static AssetStore& Shared();

    // Splits a sprite name without creating anything. Well formed:
    // "emoji:" + one or more characters of valid UTF-8, or "image:" + a
    // relative path with no empty, "." or ".." parts and no '\'.
    static bool ParseSpriteName(std::string_view name, Sprite& out, std::string& reason);

    // Creates the sprite on first use and returns the same pointer ever
    // after. An ill-formed name gives nullptr and a warning (once per name).
    const Sprite* GetSprite(std::string_view name);
    // Only sprites already made; never creates, never logs.
    const Sprite* FindSprite(std::string_view name) const;
    // For backends, once they know the picture's size. Ignores sprites of
    // another store.
    void SetSpriteSize(const Sprite& sprite, int width, int height);
    std::size_t SpriteCount() const { return _sprites.size(); }

    // Folder that image paths are relative to; "assets" until set.
    void SetAssetRoot(std::string path) { _root = std::move(path); }
    const std::string& AssetRoot() const { return _root; }
    // The file to load for an image sprite; empty for an emoji.
    std::string ResolvePath(const Sprite& sprite) const;

    // Image sprites may come at three scales, so that each is drawn near the
    // resolution it is shown at. The file named by the sprite is scale 3, one
    // pixel per canvas unit of the 1080-wide reference (a 1080 x 1920 screen,
    // three device pixels per point of a 360-point phone); "NAME@2x.png" and
    // "NAME@1x.png" beside it are the same picture at two thirds and one
    // third of that size. Sprite names in content stay the plain file's.
    static constexpr int kImageScales = 3;
    // The file of one scale of an image (scale 3: the path itself).
    static std::string ImageScalePath(std::string_view path, int scale);
    // The scale to draw from when one sprite pixel of scale 3 covers this
    // many output pixels: the smallest that is still at least as dense.
    static int ImageScaleFor(float outputPixelsPerPixel);

private:
    // std::map never moves its elements, which keeps the pointers valid.
    std::map<std::string, Sprite, std::less<>> _sprites;
    std::set<std::string, std::less<>> _rejected;
    std::string _root = "assets";
};

}  // namespace Engine
