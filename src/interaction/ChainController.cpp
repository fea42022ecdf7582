#include "src/interaction/ChainController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UILineRenderer.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/effects/SoundManager.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/game/GameManager.h"
#include "src/game/PlayEvents.h"
#include "src/interaction/ChainCell.h"

using TAVU::Animations::TweenAppendSequence;

void ChainController::Reset() {
    currentEmojies.clear();
    selected.clear();
    cells.clear();
    // Lines still drawn are destroyed, not pooled.
    while (!lines.empty()) {
        if (Engine::UILineRenderer* line = lines.back().Get())
            GetScene().Destroy(&line->GetGameObject());
        lines.pop_back();
    }
}

void ChainController::AddCell(ChainCell* cell, int column) {
    cells[column] = cell;
}

void ChainController::Add(EmojiControllable* emoji, int column) {
    currentEmojies.push_back({emoji, column});
}

void ChainController::CalculateSize() {
    std::map<int, int> perColumn;
    int maxSize = 0;
    for (const EmojiData& e : currentEmojies) maxSize = std::max(maxSize, ++perColumn[e.Column]);
    const GroupSizeData* entry = nullptr;
    for (const GroupSizeData& d : SizesData) {
        if (d.Key == maxSize) {
            entry = &d;
            break;
        }
    }
    if (!entry) {
        Engine::Log::Error("Have no size data for COLUMN SIZE " + std::to_string(maxSize), this);
        if (SizesData.empty()) return;
        entry = &SizesData.front();
    }
    if (Engine::GridLayoutGroup* grid = Container.Get()) {
        grid->SetCellSize(entry->Size);
        grid->SetSpacing({grid->Spacing().x, entry->VerticalOffset});
    }
}

int ChainController::GetLastColumnId() const {
    int last = 0;
    for (const EmojiData& e : currentEmojies) last = std::max(last, e.Column);
    return last;
}

EmojiControllable* ChainController::FilterEmoji(
    const std::vector<Engine::Ref<Engine::GameObject>>& source) {
    for (const Engine::Ref<Engine::GameObject>& object : source) {
        if (!object) continue;
        if (auto* emoji = object->GetComponent<EmojiControllable>()) return emoji;
    }
    return nullptr;
}

void ChainController::OnPointerDown(Engine::PointerEventData& eventData) {
    EmojiControllable* emoji = FilterEmoji(eventData.hovered);
    if (!emoji) return;
    const EmojiData* found = Find(emoji);
    if (!found) return;
    const EmojiData data = *found;
    if (data.Column == 0) ClearAll();  // the first column always starts over
    if (data.Column == GetLastColumnId()) {
        current.reset();
        return;
    }
    int reached = 0;
    for (const EmojiData& e : selected) reached = std::max(reached, e.Column);
    // Only the emoji where the chain last ended resumes it.
    if (data.Column != reached || (data.Column >= 1 && !IsSelected(emoji))) {
        current.reset();
        return;
    }
    current = data;
    if (!linePool) {
        linePool = std::make_unique<Pooling::ObjectPool<Engine::UILineRenderer>>(
            LineRendererTemplate, 1, &GetTransform());
    }
    lines.emplace_back(TakeLine(PointOf(data), emoji->IsRight()));
    emoji->SetSelected(true);
    SetLabel(data.Column, emoji->IsRight());
    if (!IsSelected(emoji)) selected.push_back(data);
    PlaySelect(data);
}

// Present so the chain node receives the drags.
void ChainController::OnBeginDrag(Engine::PointerEventData&) {}

void ChainController::OnDrag(Engine::PointerEventData& eventData) {
    if (!current) return;
    Engine::Vec2 finger;
    if (Engine::RectTransform* rect = GetRectTransform();
        rect && Engine::Camera::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                   camera.Get(), finger)) {
        if (lines.empty()) return;
        if (Engine::UILineRenderer* open = lines.back().Get()) open->SetPoint(1, finger);
    }
    EmojiControllable* emoji = FilterEmoji(eventData.hovered);
    if (!emoji) return;
    const EmojiData* found = Find(emoji);
    if (!found) return;
    const EmojiData target = *found;
    Engine::Log::Info("EMOJI " + std::to_string(target.Column), this);
    if (target.Column != current->Column + 1) return;  // only the next column links

    const EmojiControllable* last = selected.empty() ? nullptr : selected.back().Emoji.Get();
    const bool ok = emoji->IsRight() && last && last->IsRight();
    if (!lines.empty()) {
        if (Engine::UILineRenderer* link = lines.back().Get())
            link->SetColor(ok ? RightColorLine : WrongColorLine);
    }
    emoji->SetSelected(true);
    AttachLineToEmoji(target);
    current = target;
    SetLabel(target.Column, ok);
    if (target.Column == GetLastColumnId()) TryToWin();
}

void ChainController::OnEndDrag(Engine::PointerEventData&) {
    std::size_t n = selected.size();
    if (n == 1) {
        if (EmojiControllable* lone = selected.front().Emoji.Get()) lone->SetSelected(false);
        selected.clear();
        n = 0;
    }
    // Drops the open end; the links stay.
    while (!lines.empty() && lines.size() >= n) {
        Engine::UILineRenderer* line = lines.back().Get();
        lines.pop_back();
        if (linePool) linePool->Push(line, false);
    }
}

void ChainController::AttachLineToEmoji(const EmojiData& target) {
    const Engine::Vec2 at = PointOf(target);
    if (!lines.empty()) {
        if (Engine::UILineRenderer* link = lines.back().Get()) link->SetPoint(1, at);
    }
    const EmojiControllable* emoji = target.Emoji.Get();
    lines.emplace_back(TakeLine(at, emoji && emoji->IsRight()));
    selected.push_back(target);
    SoundManager::TryPlay("tap");
    PlaySelect(target);
}

void ChainController::TryToWin() {
    for (const EmojiData& e : selected) {
        const EmojiControllable* emoji = e.Emoji.Get();
        if (!emoji || !emoji->IsRight()) {
            SoundManager::TryPlay("word_wrong");
            PlayEvents::PuzzleFailed.Raise();
            StartRoutine(DoClear());
            return;
        }
    }
    const int count = static_cast<int>(cells.size()) + Pluses;
    SoundManager::TryPlay("word_right");
    if (LevelBuilder* builder = LevelBuilder::Instance()) {
        for (int i = 0; i < count; ++i) builder->FillTextField(i, i == count - 1);
    }
    LevelBuilder::AdditionalWordsOffset += count - 1;
    PlayEvents::PuzzleSolved.Raise(GetTransform().Position());
    if (GameManager* manager = GameManager::Instance()) manager->FilledWord(true);
}

Engine::Routine ChainController::DoClear() {
    co_await Engine::WaitSeconds(0.5);
    ClearAll();
}

void ChainController::ClearAll() {
    while (!lines.empty()) {
        Engine::UILineRenderer* line = lines.back().Get();
        lines.pop_back();
        if (linePool) linePool->Push(line, false);
    }
    for (const EmojiData& e : selected) {
        if (EmojiControllable* emoji = e.Emoji.Get()) emoji->SetSelected(false);
    }
    selected.clear();
    current.reset();
    for (auto& [column, cell] : cells) {
        if (ChainCell* label = cell.Get()) label->SetSelected(false);
    }
}

const ChainController::EmojiData* ChainController::Find(const EmojiControllable* emoji) const {
    for (const EmojiData& e : currentEmojies) {
        if (e.Emoji.Get() == emoji) return &e;
    }
    return nullptr;
}

bool ChainController::IsSelected(const EmojiControllable* emoji) const {
    return std::any_of(selected.begin(), selected.end(),
                       [emoji](const EmojiData& e) { return e.Emoji.Get() == emoji; });
}

Engine::UILineRenderer* ChainController::TakeLine(Engine::Vec2 at, bool right) {
    Engine::UILineRenderer* line = linePool->Pop(true);
    line->SetColor(right ? RightColorLine : WrongColorLine);
    line->GetTransform().SetAsFirstSibling();  // under the emojis
    line->SetPoints({at, at});
    return line;
}

void ChainController::SetLabel(int column, bool selectedRight) {
    auto it = cells.find(column);
    if (it == cells.end()) return;
    if (ChainCell* label = it->second.Get()) label->SetSelected(selectedRight);
}

Engine::Vec2 ChainController::PointOf(const EmojiData& data) {
    const EmojiControllable* emoji = data.Emoji.Get();
    if (!emoji) return {};
    const Engine::Vec3 p = emoji->GetTransform().LocalPosition();
    return {p.x, p.y};
}

void ChainController::PlaySelect(const EmojiData& data) {
    const EmojiControllable* emoji = data.Emoji.Get();
    if (!emoji || emoji->GetTransform().ChildCount() == 0) return;
    Engine::GameObject& first = emoji->GetTransform().GetChild(0)->GetGameObject();
    if (auto* animation = first.GetComponent<TweenAppendSequence>()) animation->PlayAnim(1);
}
