#pragma once
// Base of a settings asset of which one instance is used: found in the
// resource store on first use. None found is not logged; callers' reads fail.

#include <cstdint>

#include "src/content/ContentAsset.h"
#include "src/content/Resources.h"

template <typename T>
class SingletonAsset : public ContentAsset {
public:
    static const T* Instance() {
        // A new resource root invalidates what was found in the old one.
        if (_generation != Resources::Generation()) {
            _instance = nullptr;
            _generation = Resources::Generation();
        }
        if (!_instance) _instance = GetInstance();
        return _instance;
    }

protected:
    static const T* GetInstance() {
        auto all = Resources::LoadAll<T>("");
        return all.empty() ? nullptr : all.front();
    }

private:
    static inline const T* _instance = nullptr;
    static inline std::uint64_t _generation = 0;
};
