/*
 * Scrolls pooled lists of many elements and checks which rows are live, where they sit and what
 * the owner is asked to do. The owner journals "+index" when a row is filled and "-index" when it
 * is released, so a journal shows both the set of changed rows and their order. The fixture
 * configures a list while it is inactive, activates it and steps a frame; after that a test moves
 * the content or changes the element count and reads the live rows back. Most numbers follow from
 * a step of 110 per row, 100 of height and 10 of spacing.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Template.h"
#include "presentation/HorizontalScrollingPooledList.h"
#include "presentation/PrefabPool.h"
#include "presentation/VerticalScrollingPooledList.h"
#include "tests/engine/ui/UiTestSupport.h"

using TavikEngine::ScrollingPooledListBase;

namespace {

// Owns `count` elements and journals what the list asks of it.
class ListOwner : public engine::Behaviour, public ScrollingPooledListBase::IOwner {
public:
    // The list reads this through the owner interface; changing it has no effect on the rows until
    // the list is told with OnElementCountChanged.
    int count = 50;
    std::vector<std::string> journal;
    [[nodiscard]] int _pElementCount() const override { return count; }
    void InitialiseElementUI(engine::SceneObject& row, int idx) override {
        journal.push_back("+" + std::to_string(idx));
        row.name("Row" + std::to_string(idx));
    }
    void UninitialiseElementUI(engine::SceneObject&, int idx) override { journal.push_back("-" + std::to_string(idx)); }
};

class ScrollingPooledListBaseTest : public engine::testing::RuntimeTest {
protected:
    ListOwner* owner = nullptr;
    ScrollingPooledListBase* list = nullptr;

    void SetUp() override { engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation"); }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    // Rows 100 high, spacing 10, one row of allocation padding, a 350-high viewport.
    template <typename List = TavikEngine::VerticalScrollingPooledList>
    void Make(int elements, int poolSize = 8, engine::RectOffset padding = {}, const char* row = "Pool/ListRow") {
        owner = engine::SceneObject::Create("Owner")->AddComponent<ListOwner>();
        owner->count = elements;
        engine::Canvas* canvas = uitest::MakeCanvas();
        engine::SceneObject* object = uitest::MakeUi("List", canvas->transform(), {0, 0}, {300, 350});
        // The fields below must be set before the list wakes, because it builds its viewport,
        // content and pool from them.
        object->SetActive(false);
        list = object->AddComponent<List>();
        // The list is given the owner's scene object, and the element calls arrive at the
        // ListOwner component on it.
        list->_owner = &owner->sceneObject();
        list->_listElementUIPrefab = engine::Resources::LoadTemplate(row);
        list->_listElementUIPoolSize = poolSize;
        list->_listElementSpacing = 10.0f;
        list->_listElementAllocPadding = 1;
        list->_listPadding = padding;
        object->SetActive(true);
        runtime.StepFrames(1);
    }
    // Scrolls the content to `offset` along the list and lets a frame pass.
    void ScrollTo(float offset) {
        // A positive offset moves the content up, which brings later rows into view. The window is
        // updated on the frame that follows, not by this assignment.
        list->_contentTrans->anchoredPosition({0.0f, offset});
        runtime.StepFrames(1);
    }
    [[nodiscard]] std::vector<int> Live() const {
        std::vector<int> indices;
        list->ForEachActiveElement([&](engine::SceneObject& row, int idx) {
            EXPECT_TRUE(row.activeSelf()) << idx;
            indices.push_back(idx);
        });
        // Slots are reused as the list scrolls, so the rows need not be visited in index order.
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    // Both ends are included: Range(0, 5) is six indices, and from > to gives an empty list.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
    [[nodiscard]] float ContentHeight() const { return list->_contentTrans->rect().height; }
};

}  // namespace

ISLE_REGISTER_TYPE(ListOwner, "tests.ListOwner") { type.Base<engine::Behaviour>(); }

TEST_F(ScrollingPooledListBaseTest, BuildsItsViewportContentAndPoolAndKeepsSixRowsForTheWindow) {
    Make(50);
    EXPECT_EQ(list->_scrollRectTrans->sceneObject().name(), "ScrollRect");
    EXPECT_EQ(list->_contentTrans->sceneObject().name(), "Content");
    EXPECT_NE(list->_listElementUIPool->sceneObject().parent(), nullptr);
    EXPECT_EQ(list->_pScrollRect()->content(), list->_contentTrans.get());
    EXPECT_TRUE(list->_pScrollRect()->vertical());
    EXPECT_FALSE(list->_pScrollRect()->horizontal());
    EXPECT_FLOAT_EQ(list->_pListElementSize(), 100.0f);
    EXPECT_FLOAT_EQ(list->_pViewportSize(), 350.0f);
    // Two rows, plus one of padding, plus the three whole steps of 110 that fit in 350, make 6.
    EXPECT_EQ(list->_pActiveElementCountTarget(), 6);
    EXPECT_EQ(Live(), Range(0, 5));
    // The last row has no spacing after it, so 50 rows take 5500 - 10 = 5490.
    EXPECT_FLOAT_EQ(ContentHeight(), 110.0f * 50 - 10);

    // Row 2 sits 220 below the content's top edge, 100 high, spanning the width.
    list->ForEachActiveElement([&](engine::SceneObject& row, int idx) {
        if (idx != 2) return;
        const auto& rect = static_cast<engine::RectTransform&>(row.transform());
        EXPECT_FLOAT_EQ(rect.rect().height, 100.0f);
        EXPECT_FLOAT_EQ(rect.rect().width, 300.0f);
        // The position is that of the row's centre: two steps of 110 down, then half a height,
        // which is -270.
        EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -220.0f - 50.0f);
    });
}

TEST_F(ScrollingPooledListBaseTest, ScrollingMovesTheWindowReleasingBeforeFillingAndReusingSlots) {
    Make(50);
    owner->journal.clear();
    // 560 / 110 puts row 5 at the top edge, and one row of padding before it makes 4 the first
    // live row.
    ScrollTo(560.0f);
    EXPECT_EQ(list->_pActiveElementFirst(), 4);
    EXPECT_EQ(Live(), Range(4, 9));
    // Rows 4 and 5 are in both windows and are left alone. Releasing first matters because the
    // pool holds 8: four new rows would not fit beside the six old ones.
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"-0", "-1", "-2", "-3", "+6", "+7", "+8", "+9"}));

    owner->journal.clear();
    ScrollTo(450.0f);  // back by one row
    EXPECT_EQ(Live(), Range(3, 8));
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"-9", "+3"}));

    owner->journal.clear();
    ScrollTo(3000.0f);  // a fling far down: every row replaced at once
    EXPECT_EQ(Live(), Range(26, 31));
    // 3000 / 110 gives row 27, less one for padding is 26. No row is shared with the old window,
    // so there are six releases and six fills.
    EXPECT_EQ(owner->journal.size(), 12u);

    ScrollTo(-80.0f);  // pulled past the start
    EXPECT_EQ(list->_pActiveElementFirst(), 0);
    EXPECT_EQ(Live(), Range(0, 5));
}

TEST_F(ScrollingPooledListBaseTest, AShortListKeepsItsRowsAndItsContentFitsThePadding) {
    Make(3, 8, engine::RectOffset(5, 7, 20, 30));
    EXPECT_EQ(Live(), Range(0, 2));
    // Three rows take 320, and the padding above and below adds 50, so the content is 370 high.
    EXPECT_FLOAT_EQ(ContentHeight(), 110.0f * 3 - 10 + 20 + 30);
    list->ForEachActiveElement([&](engine::SceneObject& row, int) {
        const auto& rect = static_cast<engine::RectTransform&>(row.transform());
        EXPECT_FLOAT_EQ(rect.rect().width, 300.0f - 5 - 7) << "padded on both sides";
    });
}

TEST_F(ScrollingPooledListBaseTest, AnEmptyListHasNoRowsAndNeverAsksForElementMinusOne) {
    Make(0, 8, engine::RectOffset(0, 0, 20, 30));
    runtime.StepFrames(3);
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(owner->journal.empty());
    EXPECT_EQ(list->_pActiveElementFirst(), 0);
    // The height formula has no special case for zero rows: the one spacing is still taken off,
    // leaving 40 of the 50 of padding.
    EXPECT_FLOAT_EQ(ContentHeight(), 20.0f + 30.0f - 10.0f);

    owner->count = 2;
    list->OnElementCountChanged();
    // The rows appear within the call, without a frame in between.
    EXPECT_EQ(Live(), Range(0, 1));
}

TEST_F(ScrollingPooledListBaseTest, AListShrinkingUnderTheViewReleasesRowsPastItsEnd) {
    Make(50);
    ScrollTo(560.0f);
    owner->journal.clear();
    // The view is at rows 4 to 9 when the list shrinks to 3, so the whole window lies past the new
    // end.
    owner->count = 3;
    list->OnElementCountChanged();
    for (const int idx : Live()) EXPECT_LT(idx, 3);
    runtime.StepFrames(120);  // the scroll view settles back to the start
    EXPECT_EQ(Live(), Range(0, 2));
    // Releases of high indices are expected here; what must not happen is a fill for an element
    // the owner no longer has, even while the view is still moving back.
    for (const std::string& entry : owner->journal) {
        if (entry[0] == '+') { EXPECT_LT(std::stoi(entry.substr(1)), 3) << entry; }
    }

    owner->count = 0;
    list->OnElementCountChanged();
    EXPECT_TRUE(Live().empty());
}

TEST_F(ScrollingPooledListBaseTest, ASmallPoolFillsOnlyTheRowsItHas) {
    Make(50, 4);
    // The target comes from the viewport and does not shrink with the pool; the four instances go
    // to the first rows of the window.
    EXPECT_EQ(list->_pActiveElementCountTarget(), 6);
    EXPECT_EQ(Live(), Range(0, 3));
}

TEST_F(ScrollingPooledListBaseTest, AHorizontalListScrollsLeftToRight) {
    Make<TavikEngine::HorizontalScrollingPooledList>(50);
    // The row template is 300 wide: a 300-wide viewport holds 2 + 1 + 0 rows.
    EXPECT_FLOAT_EQ(list->_pListElementSize(), 300.0f);
    EXPECT_EQ(list->_pActiveElementCountTarget(), 3);
    EXPECT_EQ(Live(), Range(0, 2));
    // A horizontal list moves its content left, hence the negative x. 1240 is exactly four steps
    // of 310, and one row of padding back from 4 gives 3.
    list->_contentTrans->anchoredPosition({-1240.0f, 0.0f});
    runtime.StepFrames(1);
    EXPECT_EQ(Live(), Range(3, 5));
    EXPECT_FALSE(list->_pScrollRect()->vertical());
}

TEST_F(ScrollingPooledListBaseTest, RowsWithACanvasOfTheirOwnHideByTheirCanvas) {
    Make(50, 8, {}, "Pool/CanvasRow");
    ScrollTo(560.0f);
    EXPECT_EQ(Live(), Range(4, 9));
    std::vector<const engine::SceneObject*> live;
    list->ForEachActiveElement([&](engine::SceneObject& row, int) { live.push_back(&row); });
    int hidden = 0;
    for (const auto& data : *list->_listElementUIPool->_pInstanceDatas()) {
        const engine::SceneObject* row = data->_instance.get();
        const bool isLive = std::find(live.begin(), live.end(), row) != live.end();
        // For these rows visibility is the canvas switch, so each pooled instance must have its
        // canvas on exactly when it is live.
        EXPECT_EQ(row->GetComponent<engine::Canvas>()->enabled(), isLive) << row->name();
        if (!isLive && row->activeSelf()) ++hidden;
    }
    // Eight instances less six live ones leave two, and their objects are still active because
    // only the canvas was switched off.
    EXPECT_EQ(hidden, 2) << "the two rows that were shown and hidden again stay active";
}
