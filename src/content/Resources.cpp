/*
 * Holds the one process-wide content root and a counter that tells cached lookups when it was set
 * again.
 */
#include "src/content/Resources.h"

#include "src/content/ContentSet.h"

namespace {
struct RootState {
    const ContentSet* root = nullptr;
    // Starts above the 0 in SingletonAsset, so the first Instance() call already sees a change.
    std::uint64_t generation = 1;
};
RootState& State() {
    static RootState state;
    return state;
}
}  // namespace

void Resources::SetRoot(const ContentSet* content) {
    State().root = content;
    // Setting the same root again also counts, so cached assets are looked up afresh.
    ++State().generation;
}

const ContentSet* Resources::Root() {
    return State().root;
}
std::uint64_t Resources::Generation() {
    return State().generation;
}

template <>
std::vector<const UISettings*> Resources::LoadAll<UISettings>(std::string_view path) {
    const ContentSet* root = Root();
    // Only the root holds settings.
    if (!root || !path.empty() || !root->Settings()) return {};
    return {root->Settings()};
}
