#pragma once
// The authored chat: the scroll view "Chat" with its content, the two typing
// indicators ("Typing", "PlayerTyping"), the result effect, and the bubble
// templates ("AnswerBubble", "AnswerPictureBubble", "ReplyBubble",
// "ResultBubble") handed to the MessagerController that sits on the chat.
// Apart from the rest of the scene so tests and benchmarks can build it.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Gradient.h"
#include "src/content/AlphabetDictionary.h"

namespace Engine {
class GameObject;
}  // namespace Engine

class Message;
class MessagerController;

namespace App {

// Seconds the authored chat waits (the controller's defaults are shorter):
// a typing indicator shows long enough to be read as one.
inline constexpr float kChatDelayBeforeAnswer = 0.6f;
inline constexpr float kChatDelayBeforeMessage = 0.25f;
inline constexpr float kChatTypingTime = 0.9f;
// How long the closing sticker and its text are on screen alone.
inline constexpr float kEndingOnScreen = 2.2f;
// From a reply (sent or skipped) to its bubble: the player's typing dots.
inline constexpr float kReplyShowDelay = kChatDelayBeforeMessage + kChatTypingTime;
// From the reply bubble to the result screen: the sticker's typing pause,
// then the sticker.
inline constexpr float kResultScreenDelay =
    kChatDelayBeforeAnswer + kChatDelayBeforeMessage + kChatTypingTime + kEndingOnScreen;
// Wrap width of a text bubble, in characters.
inline constexpr int kBubbleLineChars = 30;
// Seconds until a reply's checkmark turns to "read".
inline constexpr float kSeenTime = 1.5f;

// Makes the chat under the gameplay screen, between the header (top inset)
// and the reply line (bottom inset), and returns its controller. Call while
// the scene is being built.
MessagerController& BuildChat(Engine::GameObject& screen, float bottom, float top);

// The bubble templates, as the chat uses them.
Engine::Template<Message> AnswerTemplate();
Engine::Template<Message> AnswerPictureTemplate();
Engine::Template<Message> ReplyTemplate();
Engine::Template<Message> ResultTemplate();

// The sticker confetti's colours for a conversation's theme: bright, one
// whole colour per piece.
Engine::Gradient ConfettiColours(LevelCategories theme);

// The sticker emoji of each animation state of the result bubble.
const std::vector<std::string>& StickerStates();

}  // namespace App
