#pragma once
// The board's start animation and the reply line's typing speed, from the
// single UISettings asset (ui_settings.json).

#include <optional>

#include "engine/tween/AnimationCurve.h"
#include "src/content/SingletonAsset.h"

struct PuzzleActivateAnimationSettings {
    float Time = 0;
    float DelayNext = 0;  // reserved; not read
    float VerticalOffset = -200;
    std::optional<Engine::AnimationCurve> ScaleCurve;
    float FadeTime = 0;
};

struct TextFieldSettings {
    float FillTimePerSymbol = 0.5f;
};

class UISettings : public SingletonAsset<UISettings> {
public:
    ::PuzzleActivateAnimationSettings PuzzleActivateAnimationSettings;
    ::TextFieldSettings TextFieldSettings;
};
