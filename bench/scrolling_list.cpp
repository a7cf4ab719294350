// A pooled scrolling list keeps a fixed handful of rows whatever its length. Goal: the cost of
// a frame of scrolling (one row further each frame) is the same for 100, 10 000 and 1 000 000
// elements; "Complexity" should report O(1).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/VerticalScrollingPooledList.h"

namespace {

// Times one frame of scrolling for lists of very different lengths. The owner supplies only an
// element count and leaves its row callbacks empty, so filling rows with content adds nothing to
// the measured cost. The benchmark builds a canvas, the owner and a list wired to it, runs one
// frame untimed, then moves the content and steps a frame in each iteration.
class BenchOwner : public engine::Behaviour, public TavikEngine::ScrollingPooledListBase::IOwner {
public:
    int count = 0;
    [[nodiscard]] int _pElementCount() const override { return count; }
    void InitialiseElementUI(engine::SceneObject&, int) override {}
    void UninitialiseElementUI(engine::SceneObject&, int) override {}
};

void BM_ScrollOneRowPerFrame(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    // The row template lives with the presentation tests' data.
    const auto data = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/presentation";
    // Set before LoadTemplate below, which looks up the row by a relative name.
    engine::Application::dataPath(data.string());
    auto* owner = engine::SceneObject::Create("Owner")->AddComponent<BenchOwner>();
    owner->count = static_cast<int>(state.range(0));
    engine::SceneObject* canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("List");
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    rect.SetParent(&canvas->transform(), false);
    rect.sizeDelta({300, 350});
    // Kept inactive until the owner, template and pool settings are in place, so the list never
    // runs half configured.
    object->SetActive(false);
    auto* list = object->AddComponent<TavikEngine::VerticalScrollingPooledList>();
    list->_owner = owner;
    list->_listElementUIPrefab = engine::Resources::LoadTemplate("Pool/ListRow");
    list->_listElementUIPoolSize = 8;
    list->_listElementSpacing = 10.0f;
    list->_listElementAllocPadding = 1;
    object->SetActive(true);
    runtime.StepFrames(1);
    float offset = 0.0f;
    // Scrolling stops short of the last four rows: 100 elements give 110 * 96 = 10560.
    const float end = 110.0f * static_cast<float>(owner->count - 4);
    for (auto _ : state) {
        // With 100 elements the offset climbs to 10450, then returns to 0, since 10560 is not
        // below the end.
        offset = offset + 110.0f < end ? offset + 110.0f : 0.0f;
        list->_contentTrans->anchoredPosition({0.0f, offset});
        runtime.StepFrames(1);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

ISLE_REGISTER_TYPE(BenchOwner, "bench.BenchOwner") { type.Base<engine::Behaviour>(); }

BENCHMARK(BM_ScrollOneRowPerFrame)->Arg(100)->Arg(10000)->Arg(1000000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
