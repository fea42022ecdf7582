/*
 * Gives conversations their hashed instance numbers, splits replies into words and hands out
 * messages by index. Word lookup and word count apply the same separator rule separately, so the
 * two must change together.
 */
#include "src/content/LevelsData.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"

int InstanceIdFor(std::string_view id) {
    std::uint32_t hash = 2166136261u;
    for (char c : id) {
        // The cast keeps bytes above 127 from sign-extending where char is signed, which would
        // alter the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the result non-negative as an int.
    hash &= 0x7FFFFFFFu;
    return hash == 0 ? 1 : static_cast<int>(hash);
}

std::u16string LevelsData::Words::finalWord() const {
    return Engine::ToUpper(_finalWord);
}
std::u16string LevelsData::Words::setUpWord() const {
    return Engine::ToUpper(_setUpWord);
}

std::vector<std::u16string> SplitReply(const std::u16string& text) {
    // Starting with one piece makes an empty text yield one empty word; "a +b" yields "a", "" and
    // "b".
    std::vector<std::u16string> pieces(1);
    for (char16_t c : text) {
        if (c == u' ' || c == u'+')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

std::optional<std::u16string> LevelsData::Message::GetFinalMesageWord(int n) const {
    std::vector<std::u16string> pieces = SplitReply(finalMessage);
    if (n < 0 || n >= static_cast<int>(pieces.size())) return std::nullopt;
    return pieces[static_cast<std::size_t>(n)];
}

int LevelsData::Message::FinalMessageWordCount() const {
    int count = 1;
    for (char16_t c : finalMessage) count += (c == u' ' || c == u'+') ? 1 : 0;
    return count;
}

LevelsData::LevelsData() : _instanceID(InstanceIdFor("")) {}

void LevelsData::SetId(std::string id) {
    // The hash must come before the move, which may leave id empty.
    _instanceID = InstanceIdFor(id);
    ContentAsset::SetId(std::move(id));
}

const LevelsData::Message* LevelsData::GetMessage(int sublevel) const {
    if (sublevel < 0) {
        Engine::Log::Error(
            "LevelsData.GetMessage: index " + std::to_string(sublevel) + " is out of range", this);
        return nullptr;
    }
    if (sublevel >= MessageCount()) return nullptr;
    return &_messages[static_cast<std::size_t>(sublevel)];
}
