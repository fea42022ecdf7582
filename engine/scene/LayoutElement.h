#pragma once
// LayoutElement: authored size hints for the parent's layout group (min,
// preferred, flexible; -1 leaves the axis to other elements), or a request
// to be left out of it (ignoreLayout).

#include "engine/scene/Component.h"
#include "engine/scene/LayoutInterfaces.h"

namespace Engine {

class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { Set(_ignoreLayout, ignore); }

    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float v) { Set(_minWidth, v); }
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float v) { Set(_minHeight, v); }
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
    // Above the default 0 of content (Text, Image, groups), so hints win.
    int LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int priority) { Set(_layoutPriority, priority); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    template <typename T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();

    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _layoutPriority = 1;
};

}  // namespace Engine
