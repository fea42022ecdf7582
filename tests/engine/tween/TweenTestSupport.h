#pragma once
// Shared by the tween tests: a target with values to tween and a manager that
// steps fixed frames.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace TweenTesting {

struct Box : Engine::Object {
    float value = 0;
    Engine::Vec2 position;
    Engine::Vec3 scale;
    Engine::Color color;
    int writes = 0;
    void Destroy() { MarkDestroyed(); }
};

class TweenFixture : public ::testing::Test {
protected:
    // Linear, so that values are easy to work out.
    Engine::TweenHandle Value(Box& box, float end, float duration) {
        return manager
            .To(
                &box, [&box] { return box.value; },
                [&box](float v) {
                    box.value = v;
                    ++box.writes;
                },
                end, duration)
            .SetEase(Engine::Ease::Linear);
    }
    void Frames(int count, float delta = 0.25f) {
        for (int i = 0; i < count; ++i) manager.Update(delta);
    }

    Engine::TweenManager manager;
    Box box;
};

}  // namespace TweenTesting
