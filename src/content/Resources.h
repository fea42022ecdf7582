#pragma once
// The resource store that settings assets are looked up in: the loaded
// content set the game runs on. Replacing or dropping it makes every cached
// SingletonAsset look again.

#include <cstdint>
#include <string_view>
#include <vector>

class ContentSet;
class UISettings;

class Resources {
public:
    static void SetRoot(const ContentSet* content);
    static const ContentSet* Root();
    // Bumped on every SetRoot.
    static std::uint64_t Generation();

    // Every asset of type T under path ("" is the root), in id order.
    template <typename T>
    static std::vector<const T*> LoadAll(std::string_view path);
};

template <>
std::vector<const UISettings*> Resources::LoadAll<UISettings>(std::string_view path);
