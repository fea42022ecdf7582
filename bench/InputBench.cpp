// Raycasts and pointer frames over a board of 2,000 graphics (50 rows of 40
// cells under one canvas), the size of a busy screen and then some.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

using namespace Engine;

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 40;
constexpr float kCell = 20;  // canvas units; the canvas is 1080 wide at scale 1

class Draggable : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override { moved += e.delta; }
    void OnEndDrag(PointerEventData&) override {}
    Vec2 moved;
};

struct Board {
    Scene scene;
    EventSystem* system = nullptr;

    Board() {
        GameObject& canvasNode = scene.CreateObject("Canvas");
        canvasNode.AddComponent<Canvas>()->SetScreenSize({1080, 1920});
        for (int r = 0; r < kRows; ++r) {
            GameObject& row = scene.CreateObject("Row", &canvasNode);
            row.GetRectTransform()->Place({0, 0}, {kColumns * kCell, kCell}, {0, r * kCell});
            for (int c = 0; c < kColumns; ++c) {
                GameObject& cell = scene.CreateObject("Cell", &row);
                cell.GetRectTransform()->Place({0, 0}, {kCell - 2, kCell - 2}, {c * kCell + 1, 1});
                cell.AddComponent<Graphic>();
                cell.AddComponent<Draggable>();
            }
        }
        system = scene.CreateObject("EventSystem", nullptr, true).AddComponent<EventSystem>();
    }
};

// Points spread over the board, a few off it.
std::vector<Vec2> Points() {
    std::vector<Vec2> points;
    for (int i = 0; i < 64; ++i) {
        points.push_back({static_cast<float>((i * 97) % 900), static_cast<float>((i * 53) % 1100)});
    }
    return points;
}

void BM_RaycastAll2000(benchmark::State& state) {
    Board board;
    const auto points = Points();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto result = board.system->RaycastAll(points[i++ % points.size()]);
        hits += result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits/ray"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll2000);

// A whole frame while a cell is dragged across the board: raycast, hover,
// drag event, and the rest of the (otherwise idle) frame.
void BM_DragFrame2000(benchmark::State& state) {
    Time::SetFixedStep(1.0f / 60.0f);
    Input::Reset();
    Board board;
    Input::SetPointerPosition({10, 10});
    Input::PressPointer();
    board.scene.Frame(0);
    Input::BeginFrame();
    float x = 10;
    for (auto _ : state) {
        x = x >= 790 ? 10 : x + 7;
        Input::SetPointerPosition({x, 10 + x});
        board.scene.Frame(0);
        Input::BeginFrame();
    }
    Input::Reset();
    Time::SetFixedStep(0);
}
BENCHMARK(BM_DragFrame2000);

}  // namespace
