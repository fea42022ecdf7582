#pragma once
// StretchCache: opaque pictures drawn at a size other than their own (a
// full-screen background from a small image), kept as SDL's linear filter
// stretched them, so that a frame copies the pixels instead of filtering
// and blending them again. Only opaque pictures: drawn over anything they
// give their own pixels, so the copy is exactly what SDL would have drawn.
// The first time a picture is drawn at a size it is stretched straight
// into the target; it is kept from the second time on (a screenshot draws
// once, and a copy it never reads again is only fresh memory to fill).

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Surface;
struct SDL_Rect;

namespace Engine {

class StretchCache {
public:
    StretchCache();
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // Draws the source rect of `source` (ARGB8888) stretched linearly over
    // the w x h rect at (x, y) of `target` (ARGB8888 or XRGB8888, the rect
    // inside it);
    // false, drawing nothing, when that part of the picture is not wholly
    // opaque. `generation` names the pictures' lifetime: a new one drops
    // what came before.
    bool Draw(SDL_Surface* source, const SDL_Rect& rect, SDL_Surface* target, int x, int y, int w,
              int h, std::uint64_t generation);
    // Drops what was not asked for since the last call (an image whose size
    // animates leaves no trail of sizes behind).
    void EndFrame();
    std::size_t Size() const { return _entries.size(); }

private:
    struct Key {
        const SDL_Surface* source;
        int x, y, w, h, outW, outH;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    struct Entry {
        bool opaque = false;
        std::unique_ptr<SDL_Surface, FreeSurface> pixels;  // from the second draw on
        bool used = false;
    };
    std::unordered_map<Key, Entry, KeyHash> _entries;
    std::uint64_t _generation = 0;
};

}  // namespace Engine
