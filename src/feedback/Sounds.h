#pragma once
// The names of the game's clips, each the file assets/sounds/NAME.wav: the
// one place they are spelled.

#include <string>
#include <vector>

namespace Feedback {

namespace Sounds {
inline constexpr const char* Tap = "tap";
inline constexpr const char* TileLift = "tile_lift";
inline constexpr const char* TilePlace = "tile_place";
inline constexpr const char* WordRight = "word_right";
inline constexpr const char* WordWrong = "word_wrong";
inline constexpr const char* Send = "send";
inline constexpr const char* MessageReceived = "message_received";
inline constexpr const char* Typing = "typing";
inline constexpr const char* Sticker = "sticker";
inline constexpr const char* Confetti = "confetti";
inline constexpr const char* Button = "button";
inline constexpr const char* Star = "star";
inline constexpr const char* Coin = "coin";
}  // namespace Sounds

// Every clip the game asks for.
inline const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names{
        Sounds::Tap,       Sounds::TileLift, Sounds::TilePlace,       Sounds::WordRight,
        Sounds::WordWrong, Sounds::Send,     Sounds::MessageReceived, Sounds::Typing,
        Sounds::Sticker,   Sounds::Confetti, Sounds::Button,          Sounds::Star,
        Sounds::Coin};
    return names;
}

}  // namespace Feedback
