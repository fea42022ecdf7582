// Offscreen rendering of tiny scenes, checked pixel by pixel.

#include "engine/backend/sdl/Offscreen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/SceneDump.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/RenderPass.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Log.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace {

constexpr int kSize = 200;

// Pixel boxes are in output pixels, y down, [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

bool IsDark(Rgba8 p) {
    return p.r < 128 && p.g < 128 && p.b < 128;
}
bool IsSaturated(Rgba8 p) {
    const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi - lo > 100;
}
bool IsRed(Rgba8 p) {
    return p.r > 200 && p.g < 60 && p.b < 60;
}

// A 200x200 canvas at scale 1 on a white background.
class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
        _canvas = &_scene.CreateObject("Canvas");
        Canvas* canvas = _canvas->AddComponent<Canvas>();
        canvas->SetReferenceResolution({kSize, kSize});
        canvas->SetScreenSize({kSize, kSize});
    }

    // A node placed by its bottom-left corner in canvas pixels (y up).
    GameObject& Node(const char* name, GameObject* parent, float x, float y, float w, float h) {
        GameObject& node = _scene.CreateObject(name, parent ? parent : _canvas);
        node.GetRectTransform()->Place({0, 0}, {w, h}, {x, y});
        return node;
    }
    Image* Colored(const char* name, GameObject* parent, float x, float y, float w, float h,
                   Color color) {
        Image* image = Node(name, parent, x, y, w, h).AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    void Render() {
        _target.Render(_scene);
        if (const char* dir = std::getenv("WORDCHAT_TEST_PNG_DIR")) {
            std::string error;
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            _target.SavePng(std::string(dir) + "/" + info->name() + ".png", error);
        }
    }

    // Pixels inside / outside a box that pass a test.
    int CountInside(const Box& box, const std::function<bool(Rgba8)>& test) const {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) n += test(_target.Pixel(x, y)) ? 1 : 0;
        return n;
    }
    int CountOutside(const Box& box, const std::function<bool(Rgba8)>& test) const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                n += !box.Contains(x, y) && test(_target.Pixel(x, y)) ? 1 : 0;
        return n;
    }

    Scene _scene;
    GameObject* _canvas = nullptr;
    OffscreenTarget _target{kSize, kSize};
};

TEST_F(RenderTest, TextGlyphsLandInsideTheirRect) {
    // Canvas rect (20, 120)-(180, 160) y up is rows 40..80 from the top.
    Text* text = Node("Label", nullptr, 20, 120, 160, 40).AddComponent<Text>();
    text->SetText("Hello World");
    text->SetFontSize(24);
    text->SetColor(Color::Black());
    Render();
    const Box rect{20, 40, 180, 80};
    EXPECT_GT(CountInside(rect, IsDark), 150);
    EXPECT_EQ(CountOutside(rect, IsDark), 0);
    // Left aligned: ink starts near the left edge, and the first line sits
    // at the top of the rect, not the bottom.
    EXPECT_GT(CountInside({20, 40, 40, 80}, IsDark), 0);
    EXPECT_GT(CountInside({20, 40, 180, 60}, IsDark), CountInside({20, 60, 180, 80}, IsDark));
}

TEST_F(RenderTest, TextColourAndCanvasGroupAlphaApply) {
    GameObject& group = Node("Group", nullptr, 0, 0, kSize, kSize);
    CanvasGroup* fader = group.AddComponent<CanvasGroup>();
    Text* text = Node("Label", &group, 10, 80, 180, 60).AddComponent<Text>();
    text->SetText("<b>MMMM</b>");
    text->SetFontSize(48);
    text->SetColor(Color::Red());
    Render();
    EXPECT_GT(CountInside({10, 60, 190, 120}, IsRed), 100);
    fader->SetAlpha(0);
    Render();
    EXPECT_EQ(CountInside({0, 0, kSize, kSize}, [](Rgba8 p) { return p.g < 250; }), 0)
        << "faded out text is drawn";
}

TEST_F(RenderTest, ColourEmojiShowsColour) {
    struct Case {
        const char* what;
        bool sprite;
    };
    for (const Case& c : {Case{"emoji sprite", true}, Case{"emoji inside text", false}}) {
        SCOPED_TRACE(c.what);
        GameObject& node = Node(c.what, nullptr, 50, 50, 100, 100);
        if (c.sprite) {
            node.AddComponent<Image>()->SetSprite(
                AssetStore::Shared().GetSprite("emoji:\xF0\x9F\x90\xB1"));
        } else {
            Text* text = node.AddComponent<Text>();
            text->SetText("a\xF0\x9F\x90\xB1");
            text->SetFontSize(40);
            text->SetColor(Color::Black());
        }
        Render();
        EXPECT_GT(CountInside({50, 50, 150, 150}, IsSaturated), 200);
        EXPECT_EQ(CountOutside({50, 50, 150, 150}, IsSaturated), 0);
        _scene.Destroy(&node);
        _scene.FlushDestroyed();
    }
}

TEST_F(RenderTest, UndrawableSpritesWarnOnceAndShowAPlaceholder) {
    const char* const names[] = {"emoji:Q",
                                 "image:no/such/picture.png"};  // the emoji font has no letters
    for (const char* name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        const Sprite* sprite = AssetStore::Shared().GetSprite(name);
        ASSERT_NE(sprite, nullptr);
        GameObject& node = Node("Missing", nullptr, 50, 50, 100, 100);
        node.AddComponent<Image>()->SetSprite(sprite);
        Render();
        Render();
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, name), 1);
        // Grey, visible, inside the node only.
        const auto grey = [](Rgba8 p) {
            return p.r > 120 && p.r < 200 && std::abs(p.r - p.g) < 8 && std::abs(p.g - p.b) < 8;
        };
        EXPECT_GT(CountInside({50, 50, 150, 150}, grey), 4000);
        EXPECT_EQ(CountOutside({50, 50, 150, 150}, grey), 0);
        _scene.Destroy(&node);
        _scene.FlushDestroyed();
    }
}

TEST_F(RenderTest, MasksClipTheirChildrenAndNestedMasksIntersect) {
    GameObject& outer = Node("Outer", nullptr, 20, 20, 120, 120);
    outer.AddComponent<RectMask2D>();
    GameObject& inner = Node("Inner", &outer, 60, 60, 120, 120);  // canvas (80,80)-(200,200)
    inner.AddComponent<RectMask2D>();
    Colored("Big", &outer, -20, -20, 200, 200, Color::Red());  // fills the outer mask
    Render();
    const Box outerBox{20, 60, 140, 180};  // canvas (20,20)-(140,140) in rows from the top
    EXPECT_EQ(CountOutside(outerBox, IsRed), 0);
    EXPECT_EQ(CountInside(outerBox, IsRed), 120 * 120);

    // A child of both masks only shows where they overlap.
    _scene.Destroy(_scene.Find("Canvas/Outer/Big"));
    _scene.FlushDestroyed();
    Colored("Deep", &inner, -80, -80, 200, 200, Color::Red());
    Render();
    const Box both{80, 60, 140, 120};  // canvas (80,80)-(140,140)
    EXPECT_EQ(CountOutside(both, IsRed), 0);
    EXPECT_EQ(CountInside(both, IsRed), 60 * 60);
}

// A list inside a viewport: rows that carry a mask and lie wholly outside
// it are skipped whole (their children are never visited), the visible
// one and a row touching the edge still draw.
TEST_F(RenderTest, MaskedRowsOutsideTheClipAreSkippedWhole) {
    GameObject& view = Node("View", nullptr, 20, 20, 120, 120);
    view.AddComponent<RectMask2D>();
    struct Row {
        float y;
        bool drawn;
    };
    const Row rows[] = {{40, true}, {110, true}, {200, false}, {-100, false}};
    for (const Row& r : rows) {
        GameObject& row = Node("Row", &view, 10, r.y, 100, 20);
        row.AddComponent<RectMask2D>();
        Colored("Face", &row, 0, 0, 100, 20, Color::Red());
        Colored("Mark", &row, 0, 0, 100, 20, Color::Red());
    }
    Render();
    const RenderStats stats = _target.Renderer().Stats();
    EXPECT_EQ(stats.images, 4);
    EXPECT_EQ(stats.culled, 2);  // one per skipped row, not one per image in it
    // The row at 40 shows whole, the one at 110 only up to the view's top
    // (canvas y 130..140), and nothing else is red.
    EXPECT_EQ(CountInside({30, 60, 130, 70}, IsRed), 100 * 10);
    EXPECT_EQ(CountInside({0, 0, kSize, kSize}, IsRed), 100 * 20 + 100 * 10);
}

// The one test the walk skips subtrees by and the drawers skip labels and
// quads by, in output pixels (y down) of a 200x100 output.
TEST(CullingTest, ABoxIsCulledOnlyWhenNoneOfItCanShow) {
    const Clip off;
    const Clip view{true, 50, 20, 150, 80};
    const Clip empty{true, 60, 20, 60, 80};
    struct Case {
        const char* name;
        Clip clip;
        float x0, y0, x1, y1;
        bool culled;
    };
    const Case cases[] = {
        {"inside the output", off, 10, 10, 30, 30, false},
        {"across the output's left edge", off, -10, 10, 5, 30, false},
        {"wholly left of the output", off, -30, 10, -1, 30, true},
        {"ending on the output's left edge", off, -30, 10, 0, 30, true},
        {"starting on the output's right edge", off, 200, 10, 230, 30, true},
        {"below the output", off, 10, 100, 30, 130, true},
        {"larger than the output", off, -50, -50, 400, 400, false},
        {"inside the clip", view, 60, 30, 70, 40, false},
        {"in the output but left of the clip", view, 10, 30, 40, 40, true},
        {"ending on the clip's left edge", view, 30, 30, 50, 40, true},
        {"a fraction of a pixel into the clip", view, 30, 30, 50.25f, 40, false},
        {"starting on the clip's bottom edge", view, 60, 80, 70, 90, true},
        {"around the whole clip", view, 0, 0, 200, 100, false},
        {"anything, through an empty clip", empty, 0, 0, 200, 100, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Culled(c.clip, 200, 100, c.x0, c.y0, c.x1, c.y1), c.culled) << c.name;
    }
}

TEST_F(RenderTest, ImageColourTintAndGroupAlpha) {
    struct Case {
        const char* what;
        Color color;
        Color tint;
        float groupAlpha;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"plain colour", Color(0, 0, 1), Color::White(), 1, {0, 0, 255, 255}},
        {"tint multiplies", Color(1, 1, 0), Color(1, 0.5f, 1), 1, {255, 128, 0, 255}},
        {"half alpha over white", Color::Black(), Color::White(), 0.5f, {127, 127, 127, 255}},
        {"transparent draws nothing", Color::Red(), Color::White(), 0, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& group = Node("Group", nullptr, 0, 0, kSize, kSize);
        group.AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
        Image* image = Colored("Tile", &group, 50, 50, 100, 100, c.color);
        image->SetTint(c.tint);
        Render();
        const Rgba8 p = _target.Pixel(100, 100);
        EXPECT_NEAR(p.r, c.expected.r, 2);
        EXPECT_NEAR(p.g, c.expected.g, 2);
        EXPECT_NEAR(p.b, c.expected.b, 2);
        EXPECT_EQ(_target.Pixel(40, 100), (Rgba8{255, 255, 255, 255})) << "drawn outside its rect";
        _scene.Destroy(&group);
        _scene.FlushDestroyed();
    }
}

TEST_F(RenderTest, SlicedImageKeepsItsBorders) {
    // A 20x20 picture: a 4 px black frame around white, made by rendering
    // and saving it, then loaded back as an image sprite.
    const std::string root = testing::TempDir() + "render_sliced_assets";
    {
        Scene art;
        GameObject& c = art.CreateObject("Canvas");
        Canvas* canvas = c.AddComponent<Canvas>();
        canvas->SetReferenceResolution({20, 20});
        GameObject& frame = art.CreateObject("Frame", &c);
        frame.GetRectTransform()->Stretch();
        frame.AddComponent<Image>()->SetColor(Color::Black());
        GameObject& middle = art.CreateObject("Middle", &frame);
        middle.GetRectTransform()->Stretch({4, 4}, {4, 4});
        middle.AddComponent<Image>()->SetColor(Color::White());
        std::filesystem::create_directories(root);
        std::string error;
        ASSERT_TRUE(RenderToPng(art, 20, 20, root + "/frame.png", error)) << error;
    }
    AssetStore assets;
    assets.SetAssetRoot(root);
    const Sprite* sprite = assets.GetSprite("image:frame.png");
    OffscreenTarget target(kSize, kSize, FontLibrary::Shared(), assets);
    Image* image = Node("Bubble", nullptr, 20, 20, 160, 100).AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    image->SetSlicedBorder(4, 4, 4, 4);
    target.Render(_scene);
    EXPECT_EQ(sprite->width, 20);
    // Rows 80..180, columns 20..180: the frame stays 4 px wide when stretched.
    for (int x : {20, 23}) EXPECT_TRUE(IsDark(target.Pixel(x, 130))) << "column " << x;
    for (int x : {24, 100, 175}) EXPECT_FALSE(IsDark(target.Pixel(x, 130))) << "column " << x;
    for (int y : {80, 83, 176, 179}) EXPECT_TRUE(IsDark(target.Pixel(100, y))) << "row " << y;
    EXPECT_FALSE(IsDark(target.Pixel(100, 84)));
    EXPECT_FALSE(IsDark(target.Pixel(100, 180))) << "drawn below its rect";
}

TEST_F(RenderTest, AnImageDrawnSmallComesFromTheScaleMadeForIt) {
    // One picture at three scales, each its own colour: full (90 px) black,
    // @2x (60 px) red, @1x (30 px) blue.
    const std::string root = testing::TempDir() + "render_scaled_assets";
    std::filesystem::create_directories(root);
    struct File {
        const char* name;
        int size;
        Color color;
    };
    for (const File& f :
         {File{"pic.png", 90, Color::Black()}, File{"pic@2x.png", 60, Color(1, 0, 0, 1)},
          File{"pic@1x.png", 30, Color(0, 0, 1, 1)}}) {
        Scene art;
        GameObject& c = art.CreateObject("Canvas");
        c.AddComponent<Canvas>()->SetReferenceResolution(
            {static_cast<float>(f.size), static_cast<float>(f.size)});
        GameObject& fill = art.CreateObject("Fill", &c);
        fill.GetRectTransform()->Stretch();
        fill.AddComponent<Image>()->SetColor(f.color);
        std::string error;
        ASSERT_TRUE(RenderToPng(art, f.size, f.size, root + "/" + f.name, error)) << error;
    }
    AssetStore assets;
    assets.SetAssetRoot(root);
    const Sprite* sprite = assets.GetSprite("image:pic.png");
    struct Case {
        float size;
        bool sliced;
        const char* expected;
    };
    const Case cases[] = {
        {90, false, "black"}, {120, false, "black"}, {60, false, "red"},  {45, false, "red"},
        {30, false, "blue"},  {20, false, "blue"},   {90, true, "black"}, {30, true, "blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.sliced ? " sliced" : ""));
        Scene scene;
        GameObject& canvasNode = scene.CreateObject("Canvas");
        Canvas* canvas = canvasNode.AddComponent<Canvas>();
        canvas->SetReferenceResolution({kSize, kSize});
        canvas->SetScreenSize({kSize, kSize});
        GameObject& node = scene.CreateObject("Pic", &canvasNode);
        // A sliced picture keeps its 90 px size and is scaled down instead.
        const float k = c.sliced ? c.size / 90 : 1;
        node.GetRectTransform()->Place({0, 0}, {c.sliced ? 90 : c.size, c.sliced ? 90 : c.size},
                                       {10, 10});
        node.GetTransform().SetLocalScale({k, k, 1});
        Image* image = node.AddComponent<Image>();
        image->SetSprite(sprite);
        if (c.sliced) {
            image->SetType(ImageType::Sliced);
            image->SetSlicedBorder(30, 30, 30, 30);
        }
        OffscreenTarget target(kSize, kSize, FontLibrary::Shared(), assets);
        target.Render(scene);
        const Rgba8 p = target.Pixel(10 + static_cast<int>(c.size / 2),
                                     kSize - 10 - static_cast<int>(c.size / 2));
        const char* seen = p.r > 200 && p.b < 60   ? "red"
                           : p.b > 200 && p.r < 60 ? "blue"
                           : IsDark(p)             ? "black"
                                                   : "?";
        EXPECT_STREQ(seen, c.expected);
        EXPECT_EQ(sprite->width, 90) << "the layout sees the full scale";
    }
}

TEST_F(RenderTest, AnImageDrawnAtAQuarterSizeAveragesItsPixels) {
    // 32 px: on the left, columns of opaque red and blue; on the right,
    // opaque green beside clear. Drawn 8 px over black, it comes from the
    // picture halved twice: purple, and green at half alpha (no dark fringe
    // from the clear pixels).
    const std::string root = testing::TempDir() + "render_quarter_size";
    std::filesystem::create_directories(root);
    {
        SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(art);
        for (int y = 0; y < 32; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(art->pixels) + y * art->pitch);
            for (int x = 0; x < 32; ++x)
                row[x] = x < 16 ? (x % 2 ? 0xffff0000u : 0xff0000ffu)
                                : (x % 2 ? 0xff00ff00u : 0x00000000u);
        }
        std::string error;
        EXPECT_TRUE(WritePng(*art, root + "/checks.png", error)) << error;
        SDL_FreeSurface(art);
    }
    AssetStore assets;
    assets.SetAssetRoot(root);
    Colored("Backdrop", nullptr, 0, 0, kSize, kSize, Color::Black());
    Colored("Checks", nullptr, 10, 10, 8, 8, Color::White())
        ->SetSprite(assets.GetSprite("image:checks.png"));
    OffscreenTarget target(kSize, kSize, FontLibrary::Shared(), assets);
    target.Render(_scene);
    const auto near = [](Rgba8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
    };
    for (int y = kSize - 18; y < kSize - 10; ++y) {
        for (int x = 10; x < 18; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const Rgba8 p = target.Pixel(x, y);
            if (x < 14)
                EXPECT_TRUE(near(p, 127, 0, 127)) << int{p.r} << " " << int{p.g} << " " << int{p.b};
            else
                EXPECT_TRUE(near(p, 0, 128, 0)) << int{p.r} << " " << int{p.g} << " " << int{p.b};
        }
    }
}

TEST_F(RenderTest, LinesAndParticlesAreDrawnWhereTheyAre) {
    GameObject& lineNode = Node("Line", nullptr, 0, 0, kSize, kSize);
    UILineRenderer* line = lineNode.AddComponent<UILineRenderer>();
    line->SetColor(Color::Red());
    line->SetThickness(10);
    // Local space is around the pivot at the bottom-left corner.
    line->SetPoints({{20, 150}, {180, 150}});

    GameObject& sparks = Node("Sparks", nullptr, 100, 50, 0, 0);
    ParticleSystem* particles = sparks.AddComponent<ParticleSystem>();
    particles->SetStartColor(Color(0, 0, 1));
    particles->SetStartSpeed(0);
    particles->SetStartSize(20);
    particles->SetEmissionRate(0);
    particles->Emit(1);
    Render();
    EXPECT_TRUE(IsRed(_target.Pixel(100, 50)));   // on the line (row 200 - 150)
    EXPECT_FALSE(IsRed(_target.Pixel(100, 60)));  // beyond its half thickness
    EXPECT_FALSE(IsRed(_target.Pixel(10, 50)));   // before its start
    const Rgba8 spark = _target.Pixel(100, 150);
    EXPECT_TRUE(spark.b > 200 && spark.r < 60)
        << int(spark.r) << "," << int(spark.g) << "," << int(spark.b);
    EXPECT_EQ(_target.Pixel(100, 170), (Rgba8{255, 255, 255, 255}));  // outside the 20 px square
}

TEST_F(RenderTest, WarmTextMakesNoRasterCalls) {
    Text* text = Node("Label", nullptr, 10, 10, 180, 180).AddComponent<Text>();
    text->SetText("warm atlas \xF0\x9F\x98\x80 glyphs");
    text->SetFontSize(20);
    text->SetColor(Color::Black());
    Render();
    const std::uint64_t afterFirst = TtfFont::RasterCalls();
    const int glyphs = _target.Renderer().Atlas().GlyphCount();
    Render();
    text->SetColor(Color::Red());  // another colour reuses the white glyphs
    Render();
    EXPECT_EQ(TtfFont::RasterCalls(), afterFirst);
    EXPECT_EQ(_target.Renderer().Atlas().GlyphCount(), glyphs);
    EXPECT_GT(_target.Renderer().Stats().glyphs, 10);
}

TEST(RenderLargeTextTest, GlyphsLargerThanAnAtlasPageAreDrawnAndSmallOnesStillShare) {
    // A software target's atlas pages are 512 px square and glyphs are
    // rastered at 512 px at most: a long arrow is wider than a page and needs
    // one of its own; the small glyphs before and after it share another.
    constexpr int kBig = 1000;
    std::string error;
    ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
    Scene scene;
    GameObject& c = scene.CreateObject("Canvas");
    Canvas* canvas = c.AddComponent<Canvas>();
    canvas->SetReferenceResolution({kBig, kBig});
    canvas->SetScreenSize({kBig, kBig});
    const auto label = [&](const char* text, float size, float y, float h) {
        GameObject& node = scene.CreateObject("Label", &c);
        node.GetRectTransform()->Place({0, 0}, {kBig, h}, {0, y});
        Text* t = node.AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(Color::Black());
    };
    label("ab", 30, 950, 50);
    label("\u27F6", 800, 50, 880);  // ⟶
    label("cd", 30, 0, 50);
    OffscreenTarget target(kBig, kBig);
    target.Render(scene);
    int dark = 0, darkTop = 0, darkBottom = 0;
    for (int y = 0; y < kBig; ++y)
        for (int x = 0; x < kBig; ++x) {
            if (!IsDark(target.Pixel(x, y))) continue;
            ++dark;
            darkTop += y < 50;
            darkBottom += y >= kBig - 50;
        }
    EXPECT_GT(dark, 10000) << "the long arrow is missing";
    EXPECT_GT(darkTop, 50);
    EXPECT_GT(darkBottom, 50);
    EXPECT_EQ(target.Renderer().Atlas().PageCount(), 2);
}

// The offscreen target writes opaque fills and glyphs itself; SDL's own
// drawing must give the same picture.
TEST_F(RenderTest, DirectDrawingMatchesSdlDrawing) {
    GameObject& mask = Node("Mask", nullptr, 10, 10, 150, 150);
    mask.AddComponent<RectMask2D>();
    Colored("Fill", &mask, -5, 20, 100.4f, 60.6f, Color(0.2f, 0.6f, 0.9f));
    Colored("Glass", &mask, 60, 60, 120, 50, Color(1, 0, 0, 0.5f));
    Text* text = Node("Label", &mask, 0, 80, 200, 80).AddComponent<Text>();
    text->SetText("Clipped <color=#00AA00>green</color> text, cut at the mask");
    text->SetFontSize(18);
    text->SetColor(Color(0.1f, 0.1f, 0.1f, 0.8f));
    Render();
    std::vector<Rgba8> direct;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) direct.push_back(_target.Pixel(x, y));
    _target.Renderer().SetDirectTarget(nullptr);
    Render();
    // The glass below the label, over the fill and over the background, is
    // blended exactly as SDL blends a fill.
    const Box glass{62, kSize - 78, 158, kSize - 62};
    int differing = 0, glassDiffering = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgba8 a = direct[static_cast<std::size_t>(y * kSize + x)],
                        b = _target.Pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 3) ++differing;
            if (glass.Contains(x, y) && d > 0) ++glassDiffering;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(glassDiffering, 0);
    EXPECT_GT(CountInside({10, 40, 160, 190}, IsDark), 100);
}

// The 24x24 scene `art` on a clear background, saved as PNG under root
// and loaded back as a sprite.
const Sprite* SavedSprite(AssetStore& assets, const std::string& root, const char* file,
                          Scene& art) {
    std::filesystem::create_directories(root);
    OffscreenTarget target(24, 24, FontLibrary::Shared(), assets);
    target.Renderer().SetClearColor(Color(0, 0, 0, 0));
    target.Render(art);
    std::string error;
    EXPECT_TRUE(target.SavePng(root + "/" + file, error)) << error;
    return assets.GetSprite(std::string("image:") + file);
}

// A 24x24 sprite saved as PNG: a 6 px frame with half-transparent red
// corners around a white middle; with a stripe, the middle is not flat.
const Sprite* FrameSprite(AssetStore& assets, const std::string& root, const char* file,
                          bool stripe) {
    Scene art;
    GameObject& c = art.CreateObject("Canvas");
    Canvas* canvas = c.AddComponent<Canvas>();
    canvas->SetReferenceResolution({24, 24});
    auto piece = [&](const char* name, float x, float y, float w, float h, Color color) {
        GameObject& node = art.CreateObject(name, &c);
        node.GetRectTransform()->Place({0, 0}, {w, h}, {x, y});
        node.AddComponent<Image>()->SetColor(color);
    };
    piece("Frame", 0, 0, 24, 24, Color(0.1f, 0.2f, 0.6f));
    piece("Middle", 6, 6, 12, 12, Color::White());
    for (float x : {0.0f, 20.0f})
        for (float y : {0.0f, 20.0f}) piece("Corner", x, y, 4, 4, Color(1, 0, 0, 0.5f));
    if (stripe) piece("Stripe", 11, 6, 2, 12, Color::Black());
    return SavedSprite(assets, root, file, art);
}

// Sliced sprites are drawn into the surface by the renderer itself (corners
// copied, flat pieces filled); SDL's own drawing must give the same picture.
TEST_F(RenderTest, SlicedSpritesDrawnDirectlyMatchSdlDrawing) {
    const std::string root = testing::TempDir() + "render_direct_sliced";
    AssetStore assets;
    assets.SetAssetRoot(root);
    const Sprite* flat = FrameSprite(assets, root, "flat.png", false);
    const Sprite* striped = FrameSprite(assets, root, "striped.png", true);
    OffscreenTarget target(kSize, kSize, FontLibrary::Shared(), assets);
    Colored("Backdrop", nullptr, 0, 0, kSize, kSize, Color(0.3f, 0.8f, 0.4f));
    GameObject& mask = Node("Mask", nullptr, 5, 5, 190, 170);
    mask.AddComponent<RectMask2D>();
    GameObject& group = Node("Faded", &mask, 0, 0, 190, 170);
    group.AddComponent<CanvasGroup>()->SetAlpha(0.7f);
    struct Piece {
        const Sprite* sprite;
        float x, y, w, h, pixelsPerUnit;
        Color color;
    };
    const Piece pieces[] = {
        {flat, -10, 10, 120, 50, 1, Color(0.5f, 1, 0.5f)},    // corners 1:1, cut by the mask
        {flat, 100, 20, 70, 90, 0.5f, Color::White()},        // corners scaled up
        {striped, 20, 80, 150, 60, 1, Color(1, 1, 1, 0.6f)},  // a middle that is not flat
    };
    for (const Piece& p : pieces) {
        Image* image = Colored("Bubble", &group, p.x, p.y, p.w, p.h, p.color);
        image->SetSprite(p.sprite);
        image->SetType(ImageType::Sliced);
        image->SetSlicedBorder(6, 6, 6, 6);
        image->SetPixelsPerUnitMultiplier(p.pixelsPerUnit);
    }
    target.Render(_scene);
    std::vector<Rgba8> direct;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) direct.push_back(target.Pixel(x, y));
    target.Renderer().SetDirectTarget(nullptr);
    target.Render(_scene);
    int differing = 0, tinted = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgba8 a = direct[static_cast<std::size_t>(y * kSize + x)], b = target.Pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 3) ++differing;
            if (a.r > 150 && a.g > 200 && a.b > 150 && a.b < 220)
                ++tinted;  // the first bubble's middle
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(tinted, 1000);
}

// A 24x24 sprite saved as PNG: opaque bands of colour (or, when `see
// through`, with a half-transparent band), so that stretching blends
// neighbouring pixels.
const Sprite* BandSprite(AssetStore& assets, const std::string& root, const char* file,
                         bool seeThrough) {
    Scene art;
    GameObject& c = art.CreateObject("Canvas");
    c.AddComponent<Canvas>()->SetReferenceResolution({24, 24});
    const Color bands[] = {Color(0.9f, 0.1f, 0.1f), Color(0.1f, 0.8f, 0.2f),
                           Color(0.2f, 0.2f, 0.9f, seeThrough ? 0.5f : 1), Color(1, 0.9f, 0.3f)};
    for (int i = 0; i < 4; ++i) {
        GameObject& node = art.CreateObject("Band", &c);
        node.GetRectTransform()->Place({0, 0}, {24, 6}, {0, 6.0f * i});
        node.AddComponent<Image>()->SetColor(bands[i]);
        GameObject& dot = art.CreateObject("Dot", &node);
        dot.GetRectTransform()->Place({0, 0}, {3, 3}, {3.0f + 5 * i, 1});
        dot.AddComponent<Image>()->SetColor(Color::Black());
    }
    return SavedSprite(assets, root, file, art);
}

// An opaque picture stretched (a background) is copied from what SDL's
// filter made of it once; every pixel must be what SDL draws each frame.
// Tinted, see-through or cut by a mask, SDL draws it as before.
TEST_F(RenderTest, StretchedPicturesCopiedFromTheCacheMatchSdlExactly) {
    const std::string root = testing::TempDir() + "render_stretched";
    AssetStore assets;
    assets.SetAssetRoot(root);
    const Sprite* opaque = BandSprite(assets, root, "bands.png", false);
    const Sprite* seeThrough = BandSprite(assets, root, "glass.png", true);
    OffscreenTarget target(kSize, kSize, FontLibrary::Shared(), assets);
    Colored("Backdrop", nullptr, 0, 0, kSize, kSize, Color(0.3f, 0.8f, 0.4f));
    GameObject& mask = Node("Mask", nullptr, 0, 0, 150, kSize);
    mask.AddComponent<RectMask2D>();
    struct Piece {
        const Sprite* sprite;
        float x, y, w, h;
        Color color;
        bool cached;
    };
    const Piece pieces[] = {
        {opaque, 3, 4, 131, 77, Color::White(), true},          // up, by no whole factor
        {opaque, 10, 90, 17, 13, Color::White(), true},         // down
        {opaque, 40, 100, 97.5f, 40.4f, Color::White(), true},  // edges off the pixel grid
        {opaque, 120, 150, 60, 40, Color::White(), false},      // cut by the mask
        {opaque, 140, 10, 50, 60, Color(1, 0.5f, 0.5f), false},
        {seeThrough, 150, 80, 45, 66, Color::White(), false},
    };
    int cached = 0;
    for (const Piece& p : pieces) {
        Colored("Picture", &mask, p.x, p.y, p.w, p.h, p.color)->SetSprite(p.sprite);
        cached += p.cached ? 1 : 0;
    }
    auto frame = [&] {
        target.Render(_scene);
        std::vector<Rgba8> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) pixels.push_back(target.Pixel(x, y));
        return pixels;
    };
    const std::vector<Rgba8> first = frame();
    EXPECT_EQ(target.Renderer().Stats().stretched, cached);
    // The first frame stretched straight into the target, the second keeps
    // the stretch, the third copies it.
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(frame(), first);
    target.Renderer().SetDirectTarget(nullptr);
    const std::vector<Rgba8> sdl = frame();
    EXPECT_EQ(target.Renderer().Stats().stretched, 0);
    int differing = 0;
    for (std::size_t i = 0; i < sdl.size(); ++i)
        differing += first[i].r != sdl[i].r || first[i].g != sdl[i].g || first[i].b != sdl[i].b;
    EXPECT_EQ(differing, 0);
}

// A long list in a masked viewport, like the chat: culling whole rows off
// screen must not change a pixel of what is on it.
TEST_F(RenderTest, ScrollingRowsOutAndBackLeavesTheFrameUnchanged) {
    GameObject& view = Node("View", nullptr, 10, 10, 180, 180);
    view.AddComponent<RectMask2D>();
    GameObject& content = Node("Content", &view, 0, 0, 180, 1600);
    for (int i = 0; i < 40; ++i) {
        GameObject& row = Node("Row", &content, i % 2 ? 30 : 5, 1600 - 40.0f * (i + 1), 140, 36);
        row.AddComponent<Image>()->SetColor(i % 2 ? Color(0.2f, 0.5f, 0.9f)
                                                  : Color(0.9f, 0.9f, 0.9f));
        Text* text = Node("Label", &row, 6, 4, 128, 28).AddComponent<Text>();
        text->SetText("Row " + std::to_string(i) + ": hello there \xF0\x9F\x98\x80");
        text->SetFontSize(16);
        text->SetColor(Color::Black());
    }
    RectTransform* rt = content.GetRectTransform();
    const Vec2 home(0, -1420);  // shows rows 1 to 5
    rt->SetAnchoredPosition(home);
    Render();
    const int drawnAtHome = _target.Renderer().Stats().images;
    std::vector<Rgba8> before;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) before.push_back(_target.Pixel(x, y));
    EXPECT_GT(CountInside({10, 10, 190, 190}, IsDark), 100);
    EXPECT_LT(drawnAtHome, 12);
    EXPECT_GT(_target.Renderer().Stats().culled, 30);

    for (const Vec2 away : {Vec2(0, 0), Vec2(0, -1393), Vec2(37, -1420), home}) {
        rt->SetAnchoredPosition(away);
        Render();
    }
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            differing +=
                before[static_cast<std::size_t>(y * kSize + x)] == _target.Pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(_target.Renderer().Stats().images, drawnAtHome);
}

// Subtrees are skipped by bounds kept on each node; every change below one
// that can bring drawing into view must show in the next frame.
TEST_F(RenderTest, SkippedSubtreesShowWhatChangesBringIntoView) {
    struct Case {
        const char* what;
        // Builds under `outside` (a node left of the view) and returns the change.
        std::function<std::function<void()>(GameObject& outside)> build;
        bool redBefore;
    };
    const Case cases[] = {
        {"a child reaching out of its parent",
         [this](GameObject& outside) {
             Colored("Far", &outside, 350, 0, 40, 40, Color::Red());
             return std::function<void()>([] {});
         },
         true},
        {"a grandchild moved into view",
         [this](GameObject& outside) {
             GameObject& mid = Node("Mid", &outside, 0, 0, 10, 10);
             Image* red = Colored("Red", &mid, 0, 0, 40, 40, Color::Red());
             return std::function<void()>([red] {
                 red->GetRectTransform()->SetAnchoredPosition({350, 0});
             });
         },
         false},
        {"a parent grown, with a child that stretches",
         [this](GameObject& outside) {
             GameObject& mid = Node("Mid", &outside, 0, 0, 10, 10);
             Image* red = Colored("Red", &mid, 0, 0, 10, 10, Color::Red());
             red->GetRectTransform()->Stretch();
             return std::function<void()>([&mid] {
                 mid.GetRectTransform()->SetSizeDelta({400, 60});
             });
         },
         false},
        {"a child made active",
         [this](GameObject& outside) {
             Image* red = Colored("Red", &outside, 350, 0, 40, 40, Color::Red());
             red->GetGameObject().SetActive(false);
             return std::function<void()>([red] { red->GetGameObject().SetActive(true); });
         },
         false},
        {"an image enabled",
         [this](GameObject& outside) {
             Image* red = Colored("Red", &outside, 350, 0, 40, 40, Color::Red());
             red->SetEnabled(false);
             return std::function<void()>([red] { red->SetEnabled(true); });
         },
         false},
        {"a child added",
         [this](GameObject& outside) {
             return std::function<void()>(
                 [this, &outside] { Colored("Red", &outside, 350, 0, 40, 40, Color::Red()); });
         },
         false},
        {"a label given a longer text",
         [this](GameObject& outside) {
             Text* text = Node("Label", &outside, 0, 0, 50, 40).AddComponent<Text>();
             text->SetWrapping(false);
             text->SetFontSize(30);
             text->SetColor(Color::Red());
             text->SetText("W");
             return std::function<void()>(
                 [text] { text->SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"); });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& outside = Node("Outside", nullptr, -300, 80, 50, 50);
        const std::function<void()> change = c.build(outside);
        Render();
        EXPECT_EQ(CountInside({50, 60, 100, 120}, IsRed) > 0, c.redBefore);
        change();
        Render();
        EXPECT_GT(CountInside({50, 60, 100, 120}, IsRed), 0);
        _scene.Destroy(&outside);
        _scene.FlushDestroyed();
    }
}

// The dump's rects and the pixels of the same scene agree.
TEST_F(RenderTest, DumpRectsMatchTheRenderedPixels) {
    Colored("A", nullptr, 10, 10, 50, 30, Color::Red());
    GameObject& b = Node("B", nullptr, 100, 40, 80, 120);
    b.GetRectTransform()->SetLocalScale({0.5f, 0.5f, 1});  // scaled about its corner
    b.AddComponent<Image>()->SetColor(Color::Red());
    Colored("C", &b, 20, 20, 40, 40, Color::Black());
    Render();
    const nlohmann::json dump = DumpScene(_scene, kSize, kSize);
    int checked = 0;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        if (node.contains("color")) {
            const auto& r = node["rect"];
            const int x = r[0].get<int>(), y = r[1].get<int>(), w = r[2].get<int>(),
                      h = r[3].get<int>();
            SCOPED_TRACE(node["name"].get<std::string>());
            const bool black = node["color"] == "#000000FF";
            const auto matches = [&](Rgba8 p) { return black ? IsDark(p) : IsRed(p); };
            EXPECT_TRUE(matches(_target.Pixel(x, y)));                  // top-left pixel
            EXPECT_TRUE(matches(_target.Pixel(x + w - 1, y + h - 1)));  // bottom-right pixel
            EXPECT_FALSE(matches(_target.Pixel(x - 1, y)));
            EXPECT_FALSE(matches(_target.Pixel(x, y + h)));
            ++checked;
        }
        for (const auto& child : node["children"]) visit(child);
    };
    visit(dump);
    EXPECT_EQ(checked, 3);
}

}  // namespace
