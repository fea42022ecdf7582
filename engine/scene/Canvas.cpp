/*
 * Keeps a canvas's scale factor and its node's rect in step with the screen and reference sizes.
 * Each setter stores its value and runs Refresh, which reaches the node through the owning object,
 * so the canvas must be attached first. Size and ScreenToCanvas only read the result.
 */
#include "engine/scene/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

void Canvas::SetReferenceResolution(Vec2 resolution) {
    _referenceResolution = resolution;
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _match = Clamp01(match);
    Refresh();
}

void Canvas::SetScreenSize(Vec2 pixels) {
    _screenSize = pixels;
    Refresh();
}

void Canvas::SetKeepReferenceAspect(bool keep) {
    _keepAspect = keep;
    Refresh();
}

Vec2 Canvas::Size() const {
    // A kept aspect fixes the size in canvas units; only the scale factor follows the screen.
    if (_keepAspect && _referenceResolution.x > 0 && _referenceResolution.y > 0)
        return _referenceResolution;
    return _scaleFactor > 0 ? _screenSize / _scaleFactor : _screenSize;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / (_scaleFactor > 0 ? _scaleFactor : 1);
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

void Canvas::ForceUpdateCanvases() {
    if (Scene* scene = Scene::Active()) scene->UpdateLayout();
}

void Canvas::Refresh() {
    // Blend the width and height fits in log space so that 0.5 is fair to both.
    if (_referenceResolution.x > 0 && _referenceResolution.y > 0 && _screenSize.x > 0 &&
        _screenSize.y > 0) {
        // With a 1080x1920 reference on a 1080x960 screen, logW is 0 and logH is -1: match 0.5
        // gives 2^-0.5, about 0.71, while a kept aspect takes the smaller and gives 0.5, so both
        // sides fit.
        float logW = std::log2(_screenSize.x / _referenceResolution.x);
        float logH = std::log2(_screenSize.y / _referenceResolution.y);
        _scaleFactor =
            _keepAspect ? std::exp2(std::min(logW, logH)) : std::exp2(Lerp(logW, logH, _match));
    } else {
        _scaleFactor = 1;
    }
    if (RectTransform* rt = GetRectTransform()) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        // Size() may divide by _scaleFactor, so the factor has to be computed before this.
        rt->SetSizeDelta(Size());
        rt->SetLocalScale({_scaleFactor, _scaleFactor, 1});
        // A top-level canvas covers the screen; a nested one keeps its place.
        if (!GetGameObject().Parent()) rt->SetAnchoredPosition(_screenSize / 2);
    }
}

}  // namespace Engine
