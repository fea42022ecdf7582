#pragma once
// SpriteTextures: the pictures of sprites as textures of one renderer.
// "emoji:" sprites (and emoji inside text) are rendered from the colour emoji
// font once per character sequence; "image:" sprites are loaded with
// libpng from the asset folder. Each picture keeps a few halved copies so
// small emoji are drawn from a fitting size instead of squeezed from 136 px.
// Something that cannot be drawn gets one warning and a grey '?' placeholder.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Engine {

class AssetStore;
class FontLibrary;
struct Sprite;

struct Picture {
    static constexpr int kLevels = 4;
    // Level 0 is full size; each next one is half the one before (or none:
    // width 0). Only level 0 is made with the picture, the smaller ones when
    // first drawn (SpriteTextures::Level): most pictures never are.
    mutable std::array<SDL_Texture*, kLevels> levels{};
    std::array<int, kLevels> widths{};
    std::array<int, kLevels> heights{};
    bool placeholder = false;
    // Level 0 as an ARGB8888 surface, for renderers that draw into memory
    // themselves (owned by SpriteTextures).
    SDL_Surface* pixels = nullptr;
    // An image's smaller scales, when their files exist (index: scale - 1;
    // the full scale is levels[0]). See AssetStore::ImageScalePath.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        SDL_Surface* pixels = nullptr;  // the same as ARGB8888, as `pixels` below
    };
    std::array<Scaled, 2> scaled{};

    int Width() const { return widths[0]; }
    int Height() const { return heights[0]; }
    // The smallest level still at least as big as the drawn size.
    int LevelFor(float drawnWidth, float drawnHeight) const;
};

class SpriteTextures {
public:
    SpriteTextures(SDL_Renderer* renderer, FontLibrary& fonts, AssetStore& assets);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Made on first use; also tells the asset store the sprite's size.
    const Picture& Get(const Sprite& sprite);
    // Emoji characters (UTF-8) as drawn from the colour font.
    const Picture& Emoji(std::string_view characters);
    // One of the picture's levels, made now if it was not yet; none when
    // there is no memory for it.
    SDL_Texture* Level(const Picture& picture, int level);

    // Pictures made so far (tests check the cache).
    int EmojiRenders() const { return _emojiRenders; }
    void Clear();
    // Bumped by Clear: pictures read before are gone.
    std::uint64_t Generation() const { return _generation; }

private:
    const Picture& MakeEmoji(const std::string& characters, const std::string& spriteName);
    const Picture& MakeImage(const Sprite& sprite);
    // The picture of one file, or null when it cannot be read or decoded;
    // a missing file is no error when `quiet`.
    SDL_Surface* LoadSurface(const Sprite& sprite, const std::string& path, bool quiet);
    // Level 0 of a picture and the sizes of the others.
    Picture FromSurface(SDL_Surface* surface);
    // A texture drawn blended and filtered linearly, as all pictures are.
    SDL_Texture* MakeTexture(SDL_Surface* surface);
    Picture Placeholder();

    SDL_Renderer* _renderer;
    FontLibrary& _fonts;
    AssetStore& _assets;
    std::map<std::string, Picture, std::less<>> _emoji;   // by characters
    std::map<std::string, Picture, std::less<>> _images;  // by sprite name
    // Sprites are compared by identity; the name guards against a sprite of
    // another asset store at a freed one's address.
    struct Known {
        const Picture* picture;
        std::string name;
    };
    std::unordered_map<const Sprite*, Known> _bySprite;
    int _emojiRenders = 0;
    std::uint64_t _generation = 1;
};

}  // namespace Engine
