#pragma once
// GlyphAtlas: glyph bitmaps of the text fonts packed into a few textures.
// A glyph is rasterised with SDL_ttf the first time it is asked for (per
// font, pixel size and code point) and drawn from the atlas ever after, so
// warm text costs no SDL_ttf call. Glyphs are white with alpha; the renderer
// colours them with the texture's colour modulation.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Engine {

class TtfFont;

struct AtlasGlyph {
    SDL_Texture* texture = nullptr;           // none for a blank glyph (a space)
    int x = 0, y = 0, width = 0, height = 0;  // in the texture, y down
    // From the pen on the baseline to the bitmap's top-left corner, pixels,
    // x right and y up.
    int left = 0, top = 0;
    // The same pixels' coverage in memory (row stride `stride`), for
    // renderers that blend glyphs into a surface themselves.
    const std::uint8_t* coverage = nullptr;
    int stride = 0;
};

class GlyphAtlas {
public:
    // Pages are pageSize square; 0 picks a size that suits the renderer.
    explicit GlyphAtlas(SDL_Renderer* renderer, int pageSize = 0);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph at an integer pixel size, rasterised on first use.
    const AtlasGlyph& Get(TtfFont& font, int pixelSize, char32_t codePoint);

    int GlyphCount() const { return static_cast<int>(_glyphs.size()); }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    // Drops every glyph (benchmarks measure a cold atlas this way).
    void Clear();

private:
    struct Key {
        const TtfFont* font;
        int size;
        char32_t codePoint;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        // From calloc: fresh pages read as zero without being written.
        std::unique_ptr<std::uint8_t[], void (*)(void*)> coverage{nullptr, std::free};
        int size = 0;  // pixels square; the coverage's stride
        int shelfY = 0, shelfHeight = 0, penX = 0;
    };

    AtlasGlyph Rasterise(TtfFont& font, int pixelSize, char32_t codePoint);
    // Crops a rendered glyph (white, its coverage as alpha; pitch in pixels)
    // to its inked pixels and puts it on a page. The pen is at column penX
    // and the baseline at row baseline.
    AtlasGlyph Store(const std::uint32_t* argb, int pitch, int width, int height, int penX,
                     int baseline);
    bool Place(int width, int height, Page*& page, int& x, int& y);
    Page* NewPage(int size);

    SDL_Renderer* _renderer;
    bool _software;
    int _pageSize;
    std::vector<Page> _pages;
    std::vector<std::uint32_t> _argb;  // Rasterise's glyph, reused
    std::unordered_map<Key, AtlasGlyph, KeyHash> _glyphs;
};

}  // namespace Engine
