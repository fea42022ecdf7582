#pragma once
// Canvas: the root of a UI tree. It sizes its node to the screen and scales
// it so that the reference resolution fits (match width, height or between).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class Canvas final : public Component {
public:
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 pixels);
    // Keeps the reference resolution's aspect: the canvas is then the largest
    // rect of that shape that fits the screen, centred (a wide or short screen
    // leaves bands at the sides or the top and bottom, drawn by whatever is
    // behind the canvas). Off by default: the canvas covers the screen.
    bool KeepReferenceAspect() const { return _keepAspect; }
    void SetKeepReferenceAspect(bool keep);

    // Pixels per canvas unit.
    float ScaleFactor() const { return _scaleFactor; }
    // The canvas size in canvas units.
    Vec2 Size() const;
    float Width() const { return Size().x; }

    // Screen pixels (y up, origin bottom-left) to canvas units and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;

    // The canvas an object is drawn on: the nearest one among it and its parents.
    static Canvas* Of(const GameObject& object);
    // Brings the layout of the active scene up to date now (each frame does
    // it before rendering).
    static void ForceUpdateCanvases();

protected:
    void Awake() override { Refresh(); }

private:
    void Refresh();
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0.5f;
    Vec2 _screenSize{540, 960};
    float _scaleFactor = 1;
    bool _keepAspect = false;
};

}  // namespace Engine
