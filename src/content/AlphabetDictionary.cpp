/*
 * Finds the emoji hints of a letter by walking the entries in order, so the first of two entries
 * for one letter wins. GetSprite joins FindLetter and Letter::Emoji, and a failed lookup there is
 * logged and comes back as null.
 */
#include "src/content/AlphabetDictionary.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Utf16.h"

const Engine::Sprite* AlphabetDictionary::Letter::Emoji(int n) const {
    if (_emoji.empty()) {
        Engine::Log::Error("No emoji assigned to letter '" +
                           Engine::Utf16ToUtf8(std::u16string(1, letter)) + "' in dictionary");
        return nullptr;
    }
    const int count = static_cast<int>(_emoji.size());
    // The empty list has been turned away above, so count is at least 1 here.
    if (n == -1) return _emoji[static_cast<std::size_t>(Engine::Random::Range(count))];
    if (n < 0 || n >= count) {
        Engine::Log::Error("AlphabetDictionary.Letter.Emoji: index " + std::to_string(n) +
                           " is out of range (" + std::to_string(count) + " sprites)");
        return nullptr;
    }
    return _emoji[static_cast<std::size_t>(n)];
}

const AlphabetDictionary::Letter* AlphabetDictionary::FindLetter(char16_t letter) const {
    for (const Letter& entry : _alphabet) {
        // The pointer leads into _alphabet, so adding or replacing letters can invalidate it.
        if (entry.letter == letter) return &entry;
    }
    return nullptr;
}

const Engine::Sprite* AlphabetDictionary::GetSprite(char16_t letter, int emojiN) const {
    const Letter* entry = FindLetter(letter);
    if (!entry) {
        Engine::Log::Error("no such letter in Alphabet", this);
        return nullptr;
    }
    return entry->Emoji(emojiN);
}

void AlphabetDictionary::AddLetter(char16_t letter, std::vector<const Engine::Sprite*> sprites) {
    Letter entry;
    entry.letter = letter;
    entry.SetEmoji(std::move(sprites));
    // Duplicates are not refused; FindLetter simply stops at the earlier entry.
    _alphabet.push_back(std::move(entry));
}
