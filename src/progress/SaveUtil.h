#pragma once
// Turns a record into its JSON text under a key of the preferences store, and
// back. A record type T provides `std::string ToJson() const` and
// `static bool FromJson(std::string_view text, T& out, std::string& error)`.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Prefs;
}

namespace TAVU::PlayerStats {

class SaveUtil {
public:
    // The preferences store every value goes to; none keeps nothing (every
    // read is empty, writes are dropped).
    static void SetStore(Engine::Prefs* store);
    static Engine::Prefs* Store();

    // The JSON text of value under key, or "" when value is none. Writing
    // the store to disk is the store's business.
    template <typename T>
    static void SetObjectValue(const std::string& key, const T* value) {
        SetString(key, value ? value->ToJson() : std::string());
    }

    // The record under key; none for an absent key or empty text. Text that
    // does not parse also gives none, with the reason in *error.
    template <typename T>
    static std::optional<T> GetObjectValue(const std::string& key, std::string* error = nullptr) {
        const std::string text = GetString(key);
        if (text.empty()) return std::nullopt;
        T value;
        std::string why;
        if (!T::FromJson(text, value, why)) {
            if (error) *error = why;
            return std::nullopt;
        }
        return value;
    }

    // "" when absent.
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace TAVU::PlayerStats
