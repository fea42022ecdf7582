/*
 * Turns the live board into plain data for the bot. CurrentPuzzleKind tells which puzzle is up,
 * BoardAtRest whether it can be played yet, and ReadBoard lists tiles and cells with their
 * positions and links them to each other by index. ReadBoard does not test for rest itself, yet it
 * looks for tiles only in the pool and the cells, so BoardAtRest should have said yes first. The
 * result holds plain pointers into the scene and describes only the moment it was read.
 */
#include "src/bot/BoardReading.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/game/LevelController.h"
#include "src/interaction/ChainController.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace Bot {

namespace {

bool Live(const Engine::GameObject& node) {
    return node.ActiveInHierarchy() && !node.IsDestroyed();
}

Engine::Vec2 CenterOf(const Engine::Transform& node) {
    // A rect's position is its pivot, which need not be in the middle, so the centre is taken from
    // its world rect.
    if (const Engine::RectTransform* rect = node.GetGameObject().GetRectTransform()) {
        return rect->WorldRect().Center();
    }
    return node.Position().XY();
}

}  // namespace

bool BoardSeen::Solved() const {
    // all_of is true for an empty list, so without the first test a board with no cells would
    // count as solved.
    return !cells.empty() &&
           std::all_of(cells.begin(), cells.end(), [this](const CellSeen& c) { return Right(c); });
}

std::optional<LevelsData::MessageType> CurrentPuzzleKind() {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    const LevelsData::Message* message =
        conversation ? conversation->GetMessage(PlayerStatistics::Level()) : nullptr;
    // curWord is shared static state and can lie outside the current message, so it is checked at
    // both ends before it is used as an index.
    if (!message || LevelBuilder::curWord < 0 ||
        LevelBuilder::curWord >= static_cast<int>(message->message.size())) {
        return std::nullopt;
    }
    return message->message[static_cast<std::size_t>(LevelBuilder::curWord)].Type;
}

bool BoardAtRest(const GameParts& parts, LevelsData::MessageType kind) {
    const LevelBuilder* builder = parts.builder.Get();
    if (!builder) return false;
    if (const MessagerController* chat = parts.chat.Get(); chat && chat->EnemyTyping) return false;
    for (const auto& ref : builder->groups) {
        const Engine::CanvasGroup* group = ref.Get();
        // A group still fading or not taking input means the board is not ready, whatever the
        // puzzle kind.
        if (group && (group->Alpha() < 1 || !group->Interactable())) return false;
    }
    if (builder->sequence.IsActive()) return false;
    if (kind == LevelsData::MessageType::Chain) {
        const Engine::RectTransform* node = builder->Chain.Get();
        const ChainController* chain =
            node ? node->GetGameObject().GetComponent<ChainController>() : nullptr;
        // A wrong chain waits to be wiped; a right part of one (a hint's
        // links) stays for the player to go on from.
        const auto wrong = [](const ChainController::EmojiData& e) {
            // A selected entry without an emoji counts as wrong too.
            return !e.Emoji || !e.Emoji->IsRight();
        };
        // An empty selection passes none_of, so an untouched chain is at rest as soon as it is
        // active and has emojies.
        return chain && node->GetGameObject().ActiveInHierarchy() &&
               !chain->currentEmojies.empty() &&
               std::none_of(chain->selected.begin(), chain->selected.end(), wrong);
    }
    const LevelController* controller = parts.controller.Get();
    return LevelController::canChangeLetters && controller && !controller->cells.empty();
}

BoardSeen ReadBoard(const GameParts& parts) {
    BoardSeen board;
    const LevelController* controller = parts.controller.Get();
    if (!controller) return board;

    // At rest every tile is in the pool or in a cell.
    auto add = [&board](ControlableLetter* tile) {
        if (tile && Live(tile->GetGameObject())) {
            board.tiles.push_back(
                {tile, CenterOf(tile->GetTransform()), tile->CorrespondingLetter(), -1});
        }
    };
    if (const LevelBuilder* builder = parts.builder.Get(); builder && builder->linePool) {
        const Engine::Transform& pool = *builder->linePool;
        for (int i = 0; i < pool.ChildCount(); ++i)
            add(pool.GetChild(i)->GetGameObject().GetComponent<ControlableLetter>());
    }
    // All tiles are gathered before any cell is recorded, because a cell refers to its tile by
    // index in board.tiles. Pool tiles come first, then held ones.
    for (const Engine::Ref<Cell>& ref : controller->cells) {
        if (const Cell* cell = ref.Get(); cell && cell->isHolding()) add(cell->HoldedLetter());
    }
    auto tileIndex = [&board](const ControlableLetter* tile) {
        for (std::size_t i = 0; i < board.tiles.size(); ++i) {
            if (board.tiles[i].tile == tile) return static_cast<int>(i);
        }
        // A held tile that was not live has not been listed, so its cell reads as holding nothing.
        return -1;
    };

    const Cell* empty = Cell::GetEmpty();
    for (const Engine::Ref<Cell>& ref : controller->cells) {
        Cell* cell = ref.Get();
        if (!cell || !Live(cell->GetGameObject())) continue;
        CellSeen seen;
        seen.cell = cell;
        const Engine::RectTransform* holder = cell->_letterHolder.Get();
        // Aims at the letter holder where there is one, and at the middle of the cell otherwise.
        seen.slot = holder ? holder->WorldRect().Center() : CenterOf(cell->GetTransform());
        seen.expected = cell->_correctLetter;
        seen.held = cell->isHolding() ? tileIndex(cell->HoldedLetter()) : -1;
        // Read before the push, so it is the place this cell is about to take. Cells that are not
        // live were skipped, so it can differ from the index in controller->cells: if the first
        // one there is inactive, the second becomes 0 here.
        const int index = static_cast<int>(board.cells.size());
        // Closes the link in the other direction; tiles in the pool keep the -1 they were added
        // with.
        if (seen.held >= 0) board.tiles[static_cast<std::size_t>(seen.held)].cell = index;
        if (cell == empty) board.tapTarget = index;
        board.cells.push_back(seen);
    }
    return board;
}

}  // namespace Bot
