#pragma once
// LayoutRebuilder: the calls game code uses to have layout done now rather
// than at the end of the frame.

namespace Engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out the subtree of rect at once (its own fitters and groups and
    // everything below). When rect's size changes and its parent has a
    // layout group, that parent's layout is still redone at the next update.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Asks for the layout that holds rect to be redone at the next update.
    static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace Engine
