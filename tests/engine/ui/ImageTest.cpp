/*
 * Checks what an image reports to the layout, when it announces a change, and which quads it draws
 * for its node. Sprites come from an asset store and get their sizes by hand, so each case
 * controls the numbers behind the preferred size, the aspect and the slicing. Change tracking is
 * watched through two signals: a version number on the image and the dirty state of the scene's
 * layout. That state is shared by the whole scene, so the tests flush the layout before they look
 * at a single change.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Canvas.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"

using namespace Engine;

namespace {

class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        _canvas = &_scene.CreateObject("Canvas");
        _canvas->AddComponent<Canvas>();
    }

    // A size of 0 x 0 plays a sprite whose size is not known yet. The null check is an EXPECT
    // because gtest's ASSERT macros return without a value and cannot be used in a function that
    // returns one.
    const Sprite* MakeSprite(const std::string& name, int width, int height) {
        const Sprite* s = _store.GetSprite("image:" + name);
        EXPECT_NE(s, nullptr) << name;
        if (s) _store.SetSpriteSize(*s, width, height);
        return s;
    }

    // Quads are measured from the pivot, so the default 100 x 60 node with a centred pivot spans
    // from (-50, -30) to (50, 30).
    Image* MakeImage(Vec2 size = {100, 60}, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& node = _scene.CreateObject("Image", _canvas);
        node.GetRectTransform()->Place({0.5f, 0.5f}, size);
        node.GetRectTransform()->SetPivot(pivot);
        return node.AddComponent<Image>();
    }

    // Declared before the scene and therefore destroyed after it, so the sprites outlive the
    // images that point at them.
    AssetStore _store;
    Scene _scene;
    GameObject* _canvas = nullptr;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(ImageTest, PreferredSizeComesFromTheSprite) {
    struct Case {
        const char* what;
        int width, height;  // -1: no sprite
        ImageType type;
        float multiplier;
        float preferredWidth, preferredHeight;
    };
    const std::vector<Case> cases = {
        {"no sprite", -1, -1, ImageType::Simple, 1, 0, 0},
        {"simple", 64, 32, ImageType::Simple, 1, 64, 32},
        {"simple at 2 pixels per unit", 64, 32, ImageType::Simple, 2, 32, 16},
        {"size not loaded yet", 0, 0, ImageType::Simple, 1, 0, 0},
        // Sliced: just the borders (10 + 14 across, 12 + 16 up).
        {"sliced", 64, 32, ImageType::Sliced, 1, 24, 28},
        {"sliced at 2 pixels per unit", 64, 32, ImageType::Sliced, 2, 12, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = MakeImage();
        // A negative width leaves the image without a sprite. The distance of c from the start of
        // the table is the row index, which gives each row a sprite name of its own.
        if (c.width >= 0)
            image->SetSprite(
                MakeSprite("case" + std::to_string(&c - cases.data()) + ".png", c.width, c.height));
        image->SetType(c.type);
        // Set on the simple rows too, whose sizes must not react to it. The first and third values
        // count across, the second and fourth up.
        image->SetSlicedBorder(10, 12, 14, 16);
        image->SetPixelsPerUnitMultiplier(c.multiplier);
        const ILayoutElement& element = *image;
        EXPECT_FLOAT_EQ(element.PreferredWidth(), c.preferredWidth);
        EXPECT_FLOAT_EQ(element.PreferredHeight(), c.preferredHeight);
    }
}

TEST_F(ImageTest, EveryVisibleChangeBumpsTheVersionOnce) {
    Image* image = MakeImage();
    const Sprite* a = MakeSprite("a.png", 30, 30);
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool layout;  // the preferred size may change
    };
    // The rows run in order on one image and build on each other: the sprite is there before the
    // type becomes sliced, and sliced is on before the border and the pixels per unit change.
    // Reordering them changes what each row tests.
    const std::vector<Change> changes = {
        {"sprite", [&] { image->SetSprite(a); }, true},
        {"colour", [&] { image->SetColor(Color::Red()); }, false},
        {"type", [&] { image->SetType(ImageType::Sliced); }, true},
        {"border", [&] { image->SetSlicedBorder(4, 4, 4, 4); }, true},
        {"pixels per unit", [&] { image->SetPixelsPerUnitMultiplier(3); }, true},
        {"preserve aspect", [&] { image->SetPreserveAspect(true); }, false},
        {"no sprite", [&] { image->SetSprite(nullptr); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Clears what earlier steps left dirty, so HasDirty below speaks for this change alone.
        _scene.UpdateLayout();
        auto version = image->Version();
        change.apply();
        EXPECT_GT(image->Version(), version);
        EXPECT_EQ(_scene.Layout().HasDirty(), change.layout);
        // The same value again is no change.
        _scene.UpdateLayout();
        version = image->Version();
        change.apply();
        EXPECT_EQ(image->Version(), version);
        EXPECT_FALSE(_scene.Layout().HasDirty());
    }
}

// A swap asks for layout only when what the layout reads of the node moves:
// another element of the node may fix the size (a read mark), but only on
// the axes it sets, and a disabled image is judged by its own size.
TEST_F(ImageTest, SpriteSwapAsksForLayoutOnlyWhenTheNodeSizesMove) {
    const Sprite* small = MakeSprite("small.png", 20, 10);
    const Sprite* big = MakeSprite("big.png", 40, 30);
    // Another sprite with the size of the small one, so a swap changes the picture but no
    // measurement.
    const Sprite* twin = MakeSprite("twin.png", 20, 10);
    const Sprite* unloaded = _store.GetSprite("image:unloaded.png");
    struct Case {
        const char* what;
        const Sprite* to;
        float fixedWidth, fixedHeight;  // a LayoutElement's preferred size, -1: none
        bool enabled;
        bool layout;
    };
    // The swap starts from 20 x 10. With only the width fixed at 16 the height still moves from 10
    // to 30, so layout is needed. The disabled row needs it although both axes are fixed.
    const Case cases[] = {
        {"same size", twin, -1, -1, true, false},
        {"other size", big, -1, -1, true, true},
        {"not loaded", unloaded, -1, -1, true, true},
        {"both axes fixed", big, 16, 10, true, false},
        {"both axes fixed, not loaded", unloaded, 16, 10, true, false},
        {"only the width fixed", big, 16, -1, true, true},
        {"disabled, other size", big, 16, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = MakeImage();
        image->SetSprite(small);
        if (c.fixedWidth >= 0 || c.fixedHeight >= 0) {
            auto* fixed = image->GetGameObject().AddComponent<LayoutElement>();
            fixed->SetPreferredWidth(c.fixedWidth);
            fixed->SetPreferredHeight(c.fixedHeight);
        }
        // Done before the flush, so that switching the image off is not mistaken for the effect of
        // the swap.
        image->SetEnabled(c.enabled);
        _scene.UpdateLayout();
        // An ASSERT, because a layout that is already dirty would make the check after the swap
        // meaningless.
        ASSERT_FALSE(_scene.Layout().HasDirty());
        const auto version = image->Version();
        image->SetSprite(c.to);
        // The version grows in every row, even where the layout stays clean, because the picture
        // itself has changed.
        EXPECT_GT(image->Version(), version);
        EXPECT_EQ(_scene.Layout().HasDirty(), c.layout);
        // The rows share one scene, so a row that asked for layout must not hand its dirty state
        // to the next.
        _scene.UpdateLayout();
    }
}

TEST_F(ImageTest, PlainColourImageIsOneQuadOverTheRect) {
    Image* image = MakeImage({100, 60});
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    image->SetPreserveAspect(true);  // nothing to keep without a sprite
    const auto quads = image->Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].rect, -50, -30, 100, 60);
    ExpectRect(quads[0].uv, 0, 0, 1, 1);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteByThePivot) {
    struct Case {
        Vec2 size;
        Vec2 pivot;
        float x, y, w, h;
    };
    // A 2:1 sprite.
    const std::vector<Case> cases = {
        {{100, 100}, {0.5f, 0.5f}, -50, -25, 100, 50},
        {{100, 100}, {0, 0}, 0, 0, 100, 50},
        {{100, 100}, {1, 1}, -100, -50, 100, 50},
        {{200, 50}, {0.5f, 0.5f}, -50, -25, 100, 50},
        {{200, 50}, {0, 0}, 0, 0, 100, 50},
    };
    // In 100 x 100 the width is the limit, in 200 x 50 the height, and both give 100 x 50. The
    // pivot places the result: at (1, 1) it starts at (-100, -50), so the spare room lies on the
    // side away from the pivot.
    const Sprite* wide = MakeSprite("wide.png", 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " pivot " << c.pivot.x);
        Image* image = MakeImage(c.size, c.pivot);
        image->SetSprite(wide);
        image->SetPreserveAspect(true);
        const auto quads = image->Quads();
        ASSERT_EQ(quads.size(), 1u);
        ExpectRect(quads[0].rect, c.x, c.y, c.w, c.h);
    }
}

TEST_F(ImageTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    Image* image = MakeImage({100, 60});
    image->SetSprite(MakeSprite("bubble.png", 30, 30));
    image->SetType(ImageType::Sliced);
    image->SetSlicedBorder(10, 10, 10, 10);
    // Borders of 10 on a 30 pixel sprite cut it into thirds. On the node they keep their 10 units
    // and the middle takes the rest: 100 - 20 = 80 across and 60 - 20 = 40 up.
    auto quads = image->Quads();
    ASSERT_EQ(quads.size(), 9u);
    // Bottom row first, left to right.
    ExpectRect(quads[0].rect, -50, -30, 10, 10);
    ExpectRect(quads[0].uv, 0, 0, 1.0f / 3, 1.0f / 3);
    ExpectRect(quads[4].rect, -40, -20, 80, 40);
    ExpectRect(quads[4].uv, 1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3);
    ExpectRect(quads[8].rect, 40, 20, 10, 10);
    ExpectRect(quads[8].uv, 2.0f / 3, 2.0f / 3, 1.0f / 3, 1.0f / 3);

    // Twice the pixels per unit: borders half as wide, same sprite pieces.
    image->SetPixelsPerUnitMultiplier(2);
    quads = image->Quads();
    ASSERT_EQ(quads.size(), 9u);
    // Borders are now 10 / 2 = 5 units, so the middle grows to 90 x 50. The uv cuts are measured
    // in sprite pixels and stay where they were.
    ExpectRect(quads[4].rect, -45, -25, 90, 50);
    ExpectRect(quads[4].uv, 1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3);
}

TEST_F(ImageTest, SlicedBordersShrinkWhenTheRectIsTooSmall) {
    Image* image = MakeImage({10, 60});
    image->SetSprite(MakeSprite("pill.png", 30, 30));
    image->SetType(ImageType::Sliced);
    image->SetSlicedBorder(12, 10, 8, 10);
    const auto quads = image->Quads();
    // 12 + 8 across in 10 units: 6 and 4, no middle column.
    ASSERT_EQ(quads.size(), 6u);
    // The columns shrink by 10 / 20, but up the node 10 + 10 fits into 60, so the row height stays
    // 10. Two columns by three rows make the 6 quads.
    ExpectRect(quads[0].rect, -5, -30, 6, 10);
    ExpectRect(quads[1].rect, 1, -30, 4, 10);
    // Although drawn 4 units wide, the right column still shows its full 8 of 30 sprite pixels:
    // the border is squeezed, not cropped.
    ExpectRect(quads[1].uv, 1 - 8.0f / 30, 0, 8.0f / 30, 1.0f / 3);
}

TEST_F(ImageTest, SlicedWithoutAKnownSizeDrawsSimple) {
    Image* image = MakeImage({100, 60});
    image->SetSprite(MakeSprite("later.png", 0, 0));
    image->SetType(ImageType::Sliced);
    image->SetSlicedBorder(10, 10, 10, 10);
    // Cutting the uv needs the sprite's size as divisor. While it is 0 the whole sprite is drawn
    // as one quad, despite the sliced type and the borders.
    ASSERT_EQ(image->Quads().size(), 1u);
    ExpectRect(image->Quads()[0].uv, 0, 0, 1, 1);
}

TEST_F(ImageTest, NativeSizeSizesTheNodeToTheSprite) {
    Image* image = MakeImage({100, 60});
    image->SetNativeSize();  // no sprite: nothing to do
    EXPECT_EQ(image->GetRectTransform()->Size(), Vec2(100, 60));
    image->SetSprite(MakeSprite("icon.png", 48, 40));
    image->SetPixelsPerUnitMultiplier(2);
    image->SetNativeSize();
    // 48 x 40 pixels at 2 pixels per unit give 24 x 20 units.
    EXPECT_EQ(image->GetRectTransform()->Size(), Vec2(24, 20));
}

}  // namespace
