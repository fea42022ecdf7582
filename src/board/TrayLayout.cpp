/*
 * Lays the tray's children out as scaled tiles in centred rows, then fits the rows of cells and
 * the divide into the space above. The horizontal input pass takes in the cells' scale, which
 * column counts, heights and positions then multiply by. The vertical input pass asks for a height
 * that FitBoard reads back after the tiles are placed, so it has to come first. LateUpdate watches
 * for scale changes between passes and asks for a new layout. _scale, _capacity and _known carry
 * over from one pass to the next.
 */
#include "src/board/TrayLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"

using namespace Engine;

namespace App {

std::vector<int> TrayLayout::RowsOf(int count, int columns) {
    std::vector<int> out;
    if (count <= 0) return out;
    columns = std::max(1, columns);
    // Rounds up: 11 tiles at 5 to a row need (11 + 4) / 5 = 3 rows, which come out as 4, 4 and 3.
    const int lines = (count + columns - 1) / columns;
    // The first rows take the odd tiles out: 9 is 5 and 4.
    for (int i = 0; i < lines; ++i) out.push_back(count / lines + (i < count % lines ? 1 : 0));
    return out;
}

// Unlike RowsOf, the number of rows is given and kept even when tiles run short: 2 tiles over 3
// rows give 1, 1 and 0.
std::vector<int> TrayLayout::Spread(int count, int lines) {
    std::vector<int> out;
    if (lines <= 0) return out;
    for (int i = 0; i < lines; ++i) out.push_back(count / lines + (i < count % lines ? 1 : 0));
    return out;
}

std::vector<int> TrayLayout::Lines() {
    const int count = ChildCount();
    // A board built anew brings only tiles the tray has not held before.
    bool fresh = count > 0;
    // One known tile among the children is enough to mean the same board.
    for (int i = 0; i < count && fresh; ++i) {
        const RectTransform* child = ChildAt(i);
        for (const Ref<RectTransform>& known : _known) {
            if (known.Get() == child) fresh = false;
        }
    }
    if (fresh) {
        _known.clear();
        _capacity = 0;
    }
    // Tiles stay in _known after they leave, so one that comes back to an empty tray does not pass
    // for a new board and reset the capacity.
    for (int i = 0; i < count; ++i) {
        RectTransform* child = ChildAt(i);
        bool seen = false;
        for (const Ref<RectTransform>& known : _known) seen = seen || known.Get() == child;
        if (!seen && child) _known.emplace_back(child);
    }
    // Only grows within a board. With 5 columns, 9 tiles make two rows; when 5 have left, the
    // other 4 still spread over two, 2 and 2.
    _capacity = std::max(_capacity, count);
    const int lines = static_cast<int>(RowsOf(_capacity, Columns()).size());
    return Spread(count, std::max(1, lines));
}

int TrayLayout::Columns() const {
    const float pitch = (cellSize.x + spacing) * _scale;
    // A row of n tiles has n - 1 gaps, so one spacing is added to the room to divide by whole
    // pitches. At scale 1, cells of 50 with spacing 15 in a room of 310 give 325 / 65 = 5. The
    // 0.001 keeps a rounding error from turning 5 into 4.
    const float room = OwnSize(0) - Padding().Horizontal() + spacing * _scale;
    return pitch > 0 ? std::max(1, static_cast<int>(std::floor(room / pitch + 0.001f))) : 1;
}

void TrayLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    FollowCells();
    const float width = OwnSize(0);
    SetLayoutInputForAxis(width, width, -1, 0);
}

void TrayLayout::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    const int lines = static_cast<int>(Lines().size());
    // Empty rows count here, which holds the height steady. Two rows of 60 with spacing 10 at
    // scale 0.5 take (2 * 70 - 10) * 0.5 = 65 plus padding.
    const float height = Padding().Vertical() + (lines * (cellSize.y + spacing) - spacing) * _scale;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void TrayLayout::SetLayoutHorizontal() {
    for (int i = 0; i < ChildCount(); ++i) {
        if (RectTransform* child = ChildAt(i)) {
            // Anchored to the tray's top left corner, which is why SetLayoutVertical negates y to
            // go down.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
            child->SetLocalScale({_scale, _scale, 1});
        }
    }
}

void TrayLayout::SetLayoutVertical() {
    std::vector<int> lines = Lines();
    // Rows left empty by tiles that went to the cells take no room.
    lines.erase(std::remove(lines.begin(), lines.end(), 0), lines.end());
    const float pitchX = (cellSize.x + spacing) * _scale, pitchY = (cellSize.y + spacing) * _scale;
    const float height = (static_cast<float>(lines.size()) * pitchY - spacing * _scale);
    const float top = StartOffset(1, height);
    int i = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const float width = static_cast<float>(lines[line]) * pitchX - spacing * _scale;
        const float left = StartOffset(0, width);
        for (int k = 0; k < lines[line]; ++k, ++i) {
            RectTransform* child = ChildAt(i);
            if (!child) continue;
            // Placed by the centre, so the scale shrinks each tile in place.
            const float x = left + static_cast<float>(k) * pitchX + cellSize.x * _scale / 2;
            const float y = top + static_cast<float>(line) * pitchY + cellSize.y * _scale / 2;
            child->SetPivot({0.5f, 0.5f});
            child->SetAnchoredPosition({x, -y});
        }
    }
    FitBoard();
}

bool TrayLayout::FollowCells() {
    const RectTransform* row = cells.Get();
    const RectTransform* self = GetRectTransform();
    if (!row || !self || !row->GetGameObject().ActiveInHierarchy()) return false;
    const float own = std::abs(self->LossyScale().x);
    // Tiles inherit the tray's own scale, so it is divided out: a row at 0.6 in a tray at 0.8
    // gives 0.75.
    const float wanted = own > 0 ? std::abs(row->LossyScale().x) / own : 1.0f;
    // The tolerance keeps rounding noise from marking the layout dirty every frame.
    if (wanted <= 0 || std::abs(wanted - _scale) <= 1e-4f) return false;
    _scale = wanted;
    return true;
}

void TrayLayout::FitBoard() {
    const RectTransform* self = GetRectTransform();
    if (!self) return;
    // The tray stands on its bottom edge; its height is what it asks for.
    const float trayTop = self->OffsetMin().y + TotalPreferred(1);
    if (RectTransform* holder = rows.Get()) {
        const Vec2 min = holder->OffsetMin(), max = holder->OffsetMax();
        if (std::abs(min.y - (trayTop + gap)) > 0.01f || std::abs(max.y + rowsTop) > 0.01f)
            holder->SetOffsets({min.x, trayTop + gap}, {max.x, -rowsTop});
    }
    FitRows();
    if (RectTransform* divide = center.Get()) {
        const Vec2 at = divide->AnchoredPosition();
        if (std::abs(at.y - (trayTop + gap / 2)) > 0.01f)
            divide->SetAnchoredPosition({at.x, trayTop + gap / 2});
    }
}

bool TrayLayout::FitRows() {
    RectTransform* holder = rows.Get();
    if (!holder) return false;
    // A word broken over rows can stand taller than the room left above a
    // tray of two rows: the rows shrink together to fit, and the tiles,
    // which take the first row's scale, with them. The room grows as the
    // tray shrinks, so this settles over a few frames.
    float needed = 0;
    int shown = 0;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        const Transform* row = holder->GetChild(i);
        if (!row || !row->GetGameObject().ActiveSelf()) continue;
        if (const auto* rect = dynamic_cast<const RectTransform*>(row)) {
            // Heights are measured inside the holder, before its own scale, so the scale set below
            // does not feed back into the next measurement. Needing 300 with a room of 240 gives
            // 0.8, and the scale returns to 1 once the rows fit.
            needed += rect->GetRect().height * std::abs(rect->LocalScale().y);
            ++shown;
        }
    }
    if (const auto* stack = holder->GetGameObject().GetComponent<VerticalLayoutGroup>())
        needed += stack->Spacing() * static_cast<float>(std::max(0, shown - 1));
    const float room = holder->GetRect().height;
    const float fit = needed > room && room > 0 ? room / needed : 1.0f;
    if (std::abs(holder->LocalScale().x - fit) <= 1e-3f) return false;
    holder->SetLocalScale({fit, fit, 1});
    return true;
}

void TrayLayout::LateUpdate() {
    // FitRows runs first so that FollowCells sees the new scale in the same frame. Its result is
    // kept in a variable because || could skip the call.
    const bool rowsChanged = FitRows();
    if (FollowCells() || rowsChanged) SetDirty();
}

std::vector<std::string> TrayLayout::UnwiredParts() const {
    return Engine::Unwired({{"cells", cells}, {"rows", rows}, {"center", center}});
}

}  // namespace App
