/*
 * Follows one chain of emojis through a pointer gesture. A press sets current and opens a line; a
 * drag tests the finger's stroke against the registered tiles and hands the hits to Reach, which
 * extends selected and lines until the last column calls TryToWin. During a drag the last entry of
 * lines is the open end that follows the finger, and the ones before it are finished links. Reset
 * has to come before a new board is registered, since Add only appends.
 */
#include "src/interaction/ChainController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/Camera.h"
#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UILineRenderer.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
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
    // The running maximum gives the tallest column whatever the order of registration: columns of
    // 3, 5 and 4 emojis give 5. With no emojis the key looked up is 0.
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
        // The first entry stands in for a missing key so that the grid still gets a size; with an
        // empty table the grid keeps the one it has.
        entry = &SizesData.front();
    }
    if (Engine::GridLayoutGroup* grid = Container.Get()) {
        grid->SetCellSize(entry->Size);
        // Only the vertical spacing comes from the table; the horizontal one is kept.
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
    // A wrong chain still waiting for its wipe goes now: the wipe would
    // otherwise take the new chain with it mid-gesture.
    if (_wipe.IsValid()) {
        StopRoutine(_wipe);
        _wipe = {};
        // Does at once what the stopped routine would have done later, so this press finds an
        // empty chain.
        ClearAll();
    }
    if (data.Column == 0) ClearAll();  // the first column always starts over
    // The last column has nothing after it to link to, so it can neither start nor resume a chain.
    // On a board with one column, column 0 is also the last and no chain starts.
    if (data.Column == GetLastColumnId()) {
        current.reset();
        return;
    }
    // With emojis selected in columns 0 to 2, reached is 2 and only the selected emoji of column 2
    // passes the test below. With none selected reached is 0, so a press in column 1 is refused,
    // while column 0 passes because ClearAll has just emptied the chain.
    int reached = 0;
    for (const EmojiData& e : selected) reached = std::max(reached, e.Column);
    // Only the emoji where the chain last ended resumes it.
    if (data.Column != reached || (data.Column >= 1 && !IsSelected(emoji))) {
        current.reset();
        return;
    }
    current = data;
    // TakeLine uses linePool without a null check, so the pool must exist before the call below.
    // Links made later in the drag rely on this press having created it.
    if (!linePool) {
        linePool = std::make_unique<Pooling::ObjectPool<Engine::UILineRenderer>>(
            LineRendererTemplate, 1, &GetTransform());
    }
    lines.emplace_back(TakeLine(PointOf(data), emoji->IsRight()));
    emoji->SetSelected(true);
    SetLabel(data.Column, emoji->IsRight());
    // A resumed emoji is already in selected. A second entry would raise the count that OnEndDrag
    // compares with, and the open line would then be left on the board.
    if (!IsSelected(emoji)) selected.push_back(data);
    EmojiLinked.Raise();
    PlaySelect(data);
}

// Present so the chain node receives the drags.
void ChainController::OnBeginDrag(Engine::PointerEventData&) {}

namespace {

// Where along the stroke from a to b (0 to 1) the finger first comes within
// radius of centre; below 0 when it never does.
float FirstTouch(Engine::Vec2 a, Engine::Vec2 b, Engine::Vec2 centre, float radius) {
    // Solves |f + t * d| = radius for t; the smaller root is where the stroke enters the circle.
    // From (0, 0) to (10, 0) with centre (6, 0) and radius 2: c = 32, qa = 100, qb = -120, disc =
    // 1600, so t = (120 - 40) / 200 = 0.4, which is the point (4, 0).
    const Engine::Vec2 d = b - a;
    const Engine::Vec2 f = a - centre;
    const float c = f.x * f.x + f.y * f.y - radius * radius;
    if (c <= 0) return 0;  // starts inside
    const float qa = d.x * d.x + d.y * d.y;
    // A stroke of no length that starts outside the circle never enters it; returning here also
    // avoids a division by zero below.
    if (qa == 0) return -1;
    const float qb = 2 * (f.x * d.x + f.y * d.y);
    const float disc = qb * qb - 4 * qa * c;
    if (disc < 0) return -1;
    const float t = (-qb - std::sqrt(disc)) / (2 * qa);
    // A root below 0 lies behind the start of the stroke, and one above 1 lies beyond the finger.
    return t >= 0 && t <= 1 ? t : -1;
}

}  // namespace

void ChainController::OnDrag(Engine::PointerEventData& eventData) {
    // Empty unless the press started or resumed a chain, so drags from other places do nothing.
    if (!current) return;
    Engine::RectTransform* rect = GetRectTransform();
    Engine::Vec2 finger;
    if (!rect || !Engine::Camera::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                     camera.Get(), finger))
        return;
    if (lines.empty()) return;
    // Point 1 is the free end of the open line; point 0 stays on the emoji it started from.
    if (Engine::UILineRenderer* open = lines.back().Get()) open->SetPoint(1, finger);
    // The stroke since the last event: a quick one may cross several emojis
    // within a frame, and each links in the order the finger met it.
    Engine::Vec2 from = finger;
    if (!Engine::Camera::ScreenPointToLocalPointInRectangle(
            *rect, eventData.position - eventData.delta, camera.Get(), from))
        from = finger;
    // The hits are copied out before any is linked, because a link that ends the chain can change
    // currentEmojies, which must not happen while the loop walks it.
    std::vector<std::pair<float, EmojiData>> touched;
    for (const EmojiData& e : currentEmojies) {
        const EmojiControllable* emoji = e.Emoji.Get();
        if (!emoji || !emoji->GetGameObject().ActiveInHierarchy()) continue;
        const float t = FirstTouch(from, finger, PointOf(e), InnerRadius(e));
        if (t >= 0) touched.emplace_back(t, e);
    }
    // Circles that already contain the start of the stroke all give 0; the stable sort keeps those
    // in the order they were registered.
    std::stable_sort(touched.begin(), touched.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [t, target] : touched) {
        // A link that finished the chain rebuilds the board or wipes it.
        if (!current || !Find(target.Emoji.Get())) return;
        // Each link moves current on by one column, so one quick stroke from column 0 through
        // emojis of columns 1, 2 and 3 makes three links in this loop. Hits in other columns are
        // ignored by Reach.
        Reach(target);
    }
    // A new link opens a line with both points on the linked emoji, so its free end has to be
    // brought to the finger again.
    if (!touched.empty() && !lines.empty()) {
        if (Engine::UILineRenderer* open = lines.back().Get()) open->SetPoint(1, finger);
    }
}

void ChainController::Reach(const EmojiData& target) {
    EmojiControllable* emoji = target.Emoji.Get();
    if (!emoji) return;
    Engine::Log::Info("EMOJI " + std::to_string(target.Column), this);
    // current is read without a check here; OnDrag tests it before each call.
    if (target.Column != current->Column + 1) return;  // only the next column links

    const EmojiControllable* last = selected.empty() ? nullptr : selected.back().Emoji.Get();
    // A link is right only when both its ends are, so a right emoji after a wrong one still gets
    // the wrong colour and a grey label. This has to be settled before AttachLineToEmoji, which
    // makes target the last of selected and a fresh line the last of lines.
    const bool ok = emoji->IsRight() && last && last->IsRight();
    if (!lines.empty()) {
        if (Engine::UILineRenderer* link = lines.back().Get())
            link->SetColor(ok ? RightColorLine : WrongColorLine);
    }
    emoji->SetSelected(true);
    AttachLineToEmoji(target);
    current = target;
    SetLabel(target.Column, ok);
    // Comes last because TryToWin judges selected, which must already hold target.
    if (target.Column == GetLastColumnId()) TryToWin();
}

void ChainController::DropLoneStart() {
    if (selected.size() != 1) return;
    if (EmojiControllable* lone = selected.front().Emoji.Get()) lone->SetSelected(false);
    SetLabel(selected.front().Column, false);
    selected.clear();
    current.reset();
    // One selected emoji means no links yet, so every line here is an open end and goes back to
    // the pool.
    while (!lines.empty()) {
        Engine::UILineRenderer* line = lines.back().Get();
        lines.pop_back();
        if (linePool) linePool->Push(line, false);
    }
}

void ChainController::OnPointerClick(Engine::PointerEventData&) {
    // If OnEndDrag also runs for the same release, the second call finds selected empty and
    // returns.
    DropLoneStart();
}

void ChainController::OnEndDrag(Engine::PointerEventData&) {
    DropLoneStart();
    // n emojis are joined by n - 1 links, so with 3 selected the lines are cut to 2. More than one
    // line may have to go: a press that resumes a chain and is let go without a drag leaves its
    // open line behind.
    const std::size_t n = selected.size();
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
    // The new open line takes the colour of the emoji it starts from; Reach colours it again once
    // its other end is known.
    lines.emplace_back(TakeLine(at, emoji && emoji->IsRight()));
    selected.push_back(target);
    EmojiLinked.Raise();
    PlaySelect(target);
}

void ChainController::TryToWin() {
    // One wrong emoji anywhere in the chain fails it, even if the last one is right.
    for (const EmojiData& e : selected) {
        const EmojiControllable* emoji = e.Emoji.Get();
        if (!emoji || !emoji->IsRight()) {
            PlayEvents::PuzzleFailed.Raise();
            _wipe = StartRoutine(DoClear());
            return;
        }
    }
    // With 4 labelled columns and Pluses at 1, count is 5: fields 0 to 4 are filled, the flag is
    // true for field 4 alone, and the offset below grows by 4.
    const int count = static_cast<int>(cells.size()) + Pluses;
    if (LevelBuilder* builder = LevelBuilder::Instance()) {
        for (int i = 0; i < count; ++i) builder->FillTextField(i, i == count - 1);
    }
    // Moved on before the event and FilledWord, so code run by either reads the new offset.
    LevelBuilder::AdditionalWordsOffset += count - 1;
    PlayEvents::PuzzleSolved.Raise(GetTransform().Position());
    if (GameManager* manager = GameManager::Instance()) manager->FilledWord(true);
}

Engine::Routine ChainController::DoClear() {
    co_await Engine::WaitSeconds(0.5);
    // Forgotten before the wipe, so the next press does not take this finished routine for one
    // still waiting.
    _wipe = {};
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
    // The board itself stays registered in currentEmojies and cells, so the player can try the
    // same one again; Reset is what forgets it.
    selected.clear();
    current.reset();
    for (auto& [column, cell] : cells) {
        if (ChainCell* label = cell.Get()) label->SetSelected(false);
    }
}

const ChainController::EmojiData* ChainController::Find(const EmojiControllable* emoji) const {
    for (const EmojiData& e : currentEmojies) {
        // The pointer leads into currentEmojies, so it holds only until Add or Reset changes that
        // vector.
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
    // A line from the pool may have been used before, so its colour, its place among the siblings
    // and its points are all set anew.
    line->SetColor(right ? RightColorLine : WrongColorLine);
    line->GetTransform().SetAsFirstSibling();  // under the emojis
    line->SetPoints({at, at});
    return line;
}

void ChainController::SetLabel(int column, bool selectedRight) {
    auto it = cells.find(column);
    // A column without a registered label is passed over.
    if (it == cells.end()) return;
    if (ChainCell* label = it->second.Get()) label->SetSelected(selectedRight);
}

Engine::Vec2 ChainController::PointOf(const EmojiData& data) const {
    const EmojiControllable* emoji = data.Emoji.Get();
    const Engine::RectTransform* rect = emoji ? emoji->GetGameObject().GetRectTransform() : nullptr;
    if (!rect) return {};
    // The middle of the tile as drawn, whatever its pivot or scale.
    const Engine::Vec2 centre = rect->WorldRect().Center();
    // The finger in OnDrag is in this node's coordinates too, which is what lets FirstTouch
    // compare the two.
    return GetTransform().InverseTransformPoint({centre.x, centre.y, 0}).XY();
}

float ChainController::InnerRadius(const EmojiData& data) const {
    const EmojiControllable* emoji = data.Emoji.Get();
    const Engine::RectTransform* rect = emoji ? emoji->GetGameObject().GetRectTransform() : nullptr;
    if (!rect) return 0;
    const Engine::Rect r = rect->WorldRect();
    const Engine::Vec3 scale = GetTransform().LossyScale();
    // WorldRect is in world units, and dividing by the node's scale brings it to local ones. A
    // tile of 120 by 100 under a scale of 2 is 60 by 50 here; the shorter side gives a radius of
    // 0.6 * 50 / 2 = 15. A scale of 0 counts as 1 to avoid dividing by it.
    const float side = std::min(r.width / (scale.x != 0 ? std::abs(scale.x) : 1),
                                r.height / (scale.y != 0 ? std::abs(scale.y) : 1));
    return kInnerCircle * side / 2;
}

void ChainController::PlaySelect(const EmojiData& data) {
    const EmojiControllable* emoji = data.Emoji.Get();
    if (!emoji || emoji->GetTransform().ChildCount() == 0) return;
    // The animation is looked for on the tile's first child, not on the tile itself, so the order
    // of its children matters.
    Engine::GameObject& first = emoji->GetTransform().GetChild(0)->GetGameObject();
    if (auto* animation = first.GetComponent<TweenAppendSequence>()) animation->PlayAnim(1);
}

std::vector<std::string> ChainController::UnwiredParts() const {
    return Engine::Unwired(
        {{"LineRendererTemplate", LineRendererTemplate}, {"Container", Container}});
}
