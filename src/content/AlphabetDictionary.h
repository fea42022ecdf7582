#pragma once
// A letter-to-emoji alphabet: the emoji hints shown in the cells of a
// conversation's letter puzzles. Letters match exactly, so an alphabet used
// with upper-cased solutions holds upper-case letters.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/storage/AssetStore.h"
#include "src/content/ContentAsset.h"

enum class LevelCategories : std::int32_t { animals, camping, halloween };

inline constexpr std::array<const char*, 3> kLevelCategoriesNames = {"animals", "camping",
                                                                     "halloween"};

class AlphabetDictionary : public ContentAsset {
public:
    class Letter {
    public:
        char16_t letter = 0;

        // Emoji number n, or for -1 one of all of them at random. No sprites:
        // logs an error, none. Any other n outside the sprites is outside the
        // contract: logged as an error, none.
        const Engine::Sprite* Emoji(int n = -1) const;

        const std::vector<const Engine::Sprite*>& Sprites() const { return _emoji; }
        void SetEmoji(std::vector<const Engine::Sprite*> sprites) { _emoji = std::move(sprites); }

    private:
        std::vector<const Engine::Sprite*> _emoji;
    };

    // The first entry for letter, then its Emoji(emojiN). A letter that is not
    // there logs "no such letter in Alphabet" and gives none.
    const Engine::Sprite* GetSprite(char16_t letter, int emojiN = -1) const;
    // The first entry for letter, or none; never logs.
    const Letter* FindLetter(char16_t letter) const;

    LevelCategories LevelCategory() const { return _levelCategory; }
    void SetLevelCategory(LevelCategories category) { _levelCategory = category; }

    const std::vector<Letter>& Alphabet() const { return _alphabet; }
    void SetAlphabet(std::vector<Letter> letters) { _alphabet = std::move(letters); }
    void AddLetter(char16_t letter, std::vector<const Engine::Sprite*> sprites);

private:
    std::vector<Letter> _alphabet;
    LevelCategories _levelCategory = LevelCategories::animals;
};
