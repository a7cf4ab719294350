/*
 * Shows a long list with few rows by giving pooled rows just to the indices in a window around the
 * scroll offset. Awake builds whatever UI and pool are missing and measures a row; OnEnable,
 * Update and OnElementCountChanged then recompute viewport size, content length, first index or
 * row count. These lead to RefreshAllocation, which releases rows outside the window and fills the
 * free indices, telling the owner about both. The setters stop when their value is unchanged, so a
 * list at rest does no allocation work in Update.
 */
#include "presentation/ScrollingPooledListBase.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Extensions.h"
#include "presentation/PrefabPool.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScrollingPooledListBase, "TavikEngine.ScrollingPooledListBase") {
    type.Base<engine::Behaviour>()
        .Field("_owner", &ScrollingPooledListBase::_owner)
        .Field("_listElementUIPrefab", &ScrollingPooledListBase::_listElementUIPrefab)
        .Field("_listElementUIPoolSize", &ScrollingPooledListBase::_listElementUIPoolSize)
        .Property<std::vector<int>>(
            "_listPadding",
            [](const ScrollingPooledListBase& l) {
                // The order has to match the setter below, or a saved padding would come back with
                // its sides swapped.
                const engine::RectOffset& p = l._listPadding;
                return std::vector<int>{p.left, p.right, p.top, p.bottom};
            },
            [](ScrollingPooledListBase& l, const std::vector<int>& v) {
                // left, right, top, bottom; missing sides are 0
                auto at = [&v](std::size_t i) { return i < v.size() ? v[i] : 0; };
                l._listPadding = engine::RectOffset(at(0), at(1), at(2), at(3));
            })
        .Field("_listElementSpacing", &ScrollingPooledListBase::_listElementSpacing)
        .Field("_listElementAllocPadding", &ScrollingPooledListBase::_listElementAllocPadding)
        .Field("_scrollRectTrans", &ScrollingPooledListBase::_scrollRectTrans)
        .Field("_contentTrans", &ScrollingPooledListBase::_contentTrans)
        .Field("_scrollRect", &ScrollingPooledListBase::_scrollRect)
        .Field("_listElementUIPool", &ScrollingPooledListBase::_listElementUIPool)
        .Method("ManualRefresh", &ScrollingPooledListBase::ManualRefresh)
        .Method("OnElementCountChanged", &ScrollingPooledListBase::OnElementCountChanged);
}

namespace {
using Axis = engine::RectTransform::Axis;
using Edge = engine::RectTransform::Edge;

// A child UI object at the parent's origin, unrotated, unscaled.
engine::RectTransform& MakeChildUi(const char* name, engine::Transform& parent) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    rect.SetParent(&parent, false);
    rect.localPosition(engine::Vector3::zero());
    rect.localRotation(engine::Quaternion::identity());
    rect.localScale(engine::Vector3::one());
    return rect;
}

// Offsets are measured from the anchors, so they are zeroed last; the rectangle then fills exactly
// the span between its anchors.
void Place(engine::RectTransform& rect, engine::Vector2 pivot, engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    rect.pivot(pivot);
    rect.anchorMin(anchorMin);
    rect.anchorMax(anchorMax);
    rect.offsetMin(engine::Vector2::zero());
    rect.offsetMax(engine::Vector2::zero());
}
}  // namespace

// Assigned to a slot to free it. An empty _go is what marks a slot as free, whatever its index.
const ScrollingPooledListBase::ActiveElementUI ScrollingPooledListBase::NULL_ACTIVE_ELEMENT_UI{};

// [SECTION] Creation -----------------------------------------------------------------------

void ScrollingPooledListBase::Awake() {
    // The order matters: the pool puts its rows under the content made by CreateStructure, and the
    // row size is read from a row the pool has made.
    FindOwner();
    CreateStructure();
    CreatePool();
    // The size comes from the first pooled row, along the scroll axis. Without a row or a
    // RectTransform it stays as it was, and at 0 the content length and row count are not
    // computed.
    if (const auto* instances = _listElementUIPool->_pInstanceDatas(); instances != nullptr && !instances->empty()) {
        if (const engine::SceneObject* row = instances->front()->_instance.get()) {
            if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&row->transform())) {
                SetListElementSize(IsVertical() ? rect->rect().height : rect->rect().width);
            }
        }
    }
    // Until this exists RefreshAllocation returns early, so the size set above allocates nothing;
    // the first rows come with ManualRefresh in OnEnable.
    _activeElementUIs.emplace();
}

// The owner may be set as a component or as a scene object. For an object, the first component
// that implements IOwner is taken and stored back in _owner, so that reference then follows the
// component itself.
void ScrollingPooledListBase::FindOwner() {
    _ownerInt = nullptr;
    engine::Object* owner = _owner.get();
    if (auto* object = dynamic_cast<engine::SceneObject*>(owner)) {
        for (engine::Component* component : object->GetComponents<engine::Component>()) {
            if (auto* found = dynamic_cast<IOwner*>(component)) {
                _ownerInt = found;
                _owner = component;
                break;
            }
        }
    } else {
        _ownerInt = dynamic_cast<IOwner*>(owner);
    }
}

// _ownerInt is a bare pointer that cannot tell whether its object still exists, so _owner is
// tested first.
ScrollingPooledListBase::IOwner* ScrollingPooledListBase::Owner() const { return _owner ? _ownerInt : nullptr; }

// A missing owner or a negative count reads as an empty list.
int ScrollingPooledListBase::ElementCount() const {
    const IOwner* owner = Owner();
    return owner != nullptr ? std::max(0, owner->_pElementCount()) : 0;
}

void ScrollingPooledListBase::CreateStructure() {
    const bool vertical = IsVertical();
    // Each part is made just when the editor left it unset, so a scene can supply some and leave
    // the others to this method.
    if (!_scrollRectTrans) {
        engine::RectTransform& viewport = MakeChildUi("ScrollRect", transform());
        Place(viewport, VECTOR2_CENTRE, VECTOR2_BOTTOM_LEFT, VECTOR2_TOP_RIGHT);
        _scrollRectTrans = &viewport;
    }
    if (!_contentTrans) {
        engine::RectTransform& content = MakeChildUi("Content", *_scrollRectTrans);
        // The content is anchored to the edge where the list starts, with its pivot there, so a
        // longer list grows away from that edge and the first row stays put.
        if (vertical) {
            Place(content, VECTOR2_TOP, VECTOR2_TOP_LEFT, VECTOR2_TOP_RIGHT);
        } else {
            Place(content, VECTOR2_LEFT, VECTOR2_BOTTOM_LEFT, VECTOR2_TOP_LEFT);
        }
        // A clear image so drags anywhere on the content reach the scroll view.
        content.sceneObject().AddComponent<engine::Image>()->color(engine::Color::clear());
        _contentTrans = &content;
    }
    if (!_scrollRect) {
        auto* scroll = _scrollRectTrans->sceneObject().AddComponent<engine::ScrollRect>();
        // The direction is set just on a scroll view made here; a supplied one keeps its own
        // settings.
        scroll->vertical(vertical);
        scroll->horizontal(!vertical);
        _scrollRect = scroll;
    }
    _scrollRect->viewport(_scrollRectTrans.get());
    _scrollRect->content(_contentTrans.get());
    Extensions::EnsureComponent<engine::RectMask2D>(_scrollRectTrans->sceneObject());
}

void ScrollingPooledListBase::CreatePool() {
    if (!_listElementUIPool) {
        if (!_contentTrans) throw std::logic_error("Must create UI structure first");
        engine::SceneObject* object = engine::SceneObject::Create("ElementPool");
        object->SetActive(false);  // configure before the pool's creation hook
        object->transform().SetParent(&transform(), false);
        object->transform().localPosition(engine::Vector3::zero());
        object->transform().localRotation(engine::Quaternion::identity());
        object->transform().localScale(engine::Vector3::one());
        auto* pool = object->AddComponent<PrefabPool>();
        pool->_initType = EInitializeType::MANUAL;
        pool->_prefabs = {{_listElementUIPrefab, _listElementUIPoolSize}};
        pool->_instanceName = "Element";
        pool->_instanceContainerOverride = _contentTrans.get();
        // How a row appears is left to the two callbacks below, which call ShowRow and HideRow.
        pool->_isEnableDefaultInstanceStateSetting = false;
        pool->_onInstantiateFailed = PrefabPool::EInstantiateFailedPolicy::FAIL;
        pool->_isShuffleInstances = false;
        pool->_isCreateOffline = false;
        // The callbacks hold a Ref instead of a bare this, so a pool that calls them after the
        // list is gone does nothing.
        engine::Ref<ScrollingPooledListBase> self = this;
        pool->_OnSetInstanceStateAllocated.Add([self](engine::SceneObject& row) {
            if (self) self->ShowRow(row);
        });
        pool->_OnSetInstanceStateFree.Add([self](engine::SceneObject& row) {
            if (self) self->HideRow(row);
        });
        object->SetActive(true);
        _listElementUIPool = pool;
    }
    // Covers a supplied pool as well as the one made above, which is set to manual initialisation.
    if (!_listElementUIPool->_pIsInitialised()) _listElementUIPool->Initialize();
}

// Rows with a canvas of their own show and hide by that canvas (cheaper than a rebuild), but
// are activated too: the pool makes every clone inactive, and a shown row must be live.
void ScrollingPooledListBase::ShowRow(engine::SceneObject& row) {
    if (auto* canvas = row.GetComponent<engine::Canvas>()) canvas->enabled(true);
    row.SetActive(true);
}

void ScrollingPooledListBase::HideRow(engine::SceneObject& row) {
    if (auto* canvas = row.GetComponent<engine::Canvas>()) {
        // The object stays active, so showing the row again needs little more than the canvas
        // being turned back on.
        canvas->enabled(false);
    } else {
        row.SetActive(false);
    }
}

// [SECTION] Refreshing -----------------------------------------------------------------------

void ScrollingPooledListBase::OnEnable() { ManualRefresh(); }

void ScrollingPooledListBase::ManualRefresh() {
    RefreshViewportSize();
    RefreshContentSize();
    RefreshActiveElementFirst();
    RefreshActiveElementCountTarget();
    // Called outright, since the steps above reach it just when one of their values changed, and a
    // list enabled again may need rows with all values as before.
    RefreshAllocation();
}

// The owner has to call this when its count changes, because Update does not recompute the content
// length. Rows that stay in the window are not initialised again.
void ScrollingPooledListBase::OnElementCountChanged() {
    RefreshContentSize();
    RefreshActiveElementFirst();
    RefreshAllocation();
}

// Polls the viewport size and scroll offset, so resizing and scrolling need no events.
void ScrollingPooledListBase::Update() {
    RefreshViewportSize();
    RefreshActiveElementFirst();
}

void ScrollingPooledListBase::SetListElementSize(float size) {
    if (size == _listElementSize) return;
    _listElementSize = size;
    RefreshContentSize();
    RefreshActiveElementCountTarget();
}

void ScrollingPooledListBase::SetViewportSize(float size) {
    if (size == _viewportSize) return;
    _viewportSize = size;
    RefreshActiveElementCountTarget();
}

void ScrollingPooledListBase::SetActiveElementCountTarget(int count) {
    count = std::max(0, count);
    if (count == _activeElementCountTarget) return;
    _activeElementCountTarget = count;
    RefreshAllocation();
}

void ScrollingPooledListBase::RefreshViewportSize() {
    if (!_scrollRectTrans) return;
    const engine::Rect rect = _scrollRectTrans->rect();
    SetViewportSize(IsVertical() ? rect.height : rect.width);
}

void ScrollingPooledListBase::RefreshContentSize() {
    if (Owner() == nullptr || _listElementSize <= 0.0f || !_contentTrans) return;
    const bool vertical = IsVertical();
    const float nearPad = static_cast<float>(vertical ? _listPadding.top : _listPadding.left);
    const float farPad = static_cast<float>(vertical ? _listPadding.bottom : _listPadding.right);
    // There is one gap fewer than there are elements, so one spacing comes off. With 5 elements, a
    // stride of 110, a spacing of 10 and paddings of 20 and 30, the length is 550 + 20 - 10 + 30 =
    // 590.
    const float length = Stride() * static_cast<float>(ElementCount()) + nearPad - _listElementSpacing + farPad;
    _contentTrans->SetSizeWithCurrentAnchors(_pScrollAxis(), length);
}

void ScrollingPooledListBase::RefreshActiveElementFirst() {
    if (!_contentTrans || Stride() <= 0.0f) return;
    const engine::Vector2 position = _contentTrans->anchoredPosition();
    // Scrolling forward moves vertical content up, to positive y, but horizontal content left, to
    // negative x, hence the sign change.
    const float offset = IsVertical() ? position.y : -position.x;
    // Starts the window some rows early. At offset 350 with a stride of 110 and an allocation
    // padding of 1, the result is 3 - 1 = 2.
    const int candidate = static_cast<int>(offset / Stride()) - _listElementAllocPadding;
    // Never below 0, even for an empty list: index -1 is no element to ask the owner for.
    const int first = std::max(0, std::min(candidate, ElementCount() - 1));
    if (first == _activeElementFirst) return;
    _activeElementFirst = first;
    RefreshAllocation();
}

void ScrollingPooledListBase::RefreshActiveElementCountTarget() {
    if (_listElementSize <= 0.0f || _viewportSize <= 0.0f) return;
    // Padding on both sides, the whole strides that fit, and 1 for the fraction the cast drops. A
    // viewport of 500, a stride of 110 and a padding of 1 give 2 + 1 + 4 = 7 rows.
    SetActiveElementCountTarget(2 * _listElementAllocPadding + 1 + static_cast<int>(_viewportSize / Stride()));
}

void ScrollingPooledListBase::RefreshAllocation() {
    IOwner* owner = Owner();
    if (owner == nullptr || !_activeElementUIs || !_listElementUIPool) return;
    const int count = ElementCount();
    // With first 2 and a target of 7, a list of 20 gives last 8, while a list of 5 gives 2 + 3 - 1
    // = 4. An empty list with first 0 gives -1, so every row is released and none is allocated.
    const int last = _activeElementFirst + std::min(_activeElementCountTarget, count - _activeElementFirst) - 1;

    int keptMin = 0, keptMax = -1;
    bool kept = false;
    for (ActiveElementUI& slot : *_activeElementUIs) {
        if (!slot._go) continue;
        // Releasing comes before allocating, so rows that scrolled out can serve the indices that
        // scrolled in during the same pass.
        if (slot._idx < _activeElementFirst || slot._idx > last) {
            ReleaseRow(slot);
            continue;
        }
        keptMin = kept ? std::min(keptMin, slot._idx) : slot._idx;
        keptMax = kept ? std::max(keptMax, slot._idx) : slot._idx;
        kept = true;
    }

    for (int idx = std::max(0, _activeElementFirst); idx <= last; ++idx) {
        // The kept rows are treated as one unbroken run, so just the indices before and after it
        // get a row.
        if (kept && idx >= keptMin && idx <= keptMax) continue;
        engine::SceneObject* row = _listElementUIPool->AllocateFromPool();
        if (row == nullptr) continue;  // the pool is smaller than the window
        // Placed before the owner fills it, so InitialiseElementUI sees the row at its final
        // position and size.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&row->transform())) PlaceRow(*rect, idx);
        owner->InitialiseElementUI(*row, idx);
        // Freed slots are reused first, so slot order is not index order: going from 0..6 to 1..7
        // puts index 7 in the slot that held 0.
        auto freed = std::find_if(_activeElementUIs->begin(), _activeElementUIs->end(), [](const ActiveElementUI& s) { return !s._go; });
        if (freed != _activeElementUIs->end()) {
            *freed = {row, idx};
        } else {
            _activeElementUIs->push_back({row, idx});
        }
    }
    RemoveFreedSlots();
}

void ScrollingPooledListBase::ReleaseRow(ActiveElementUI& slot) {
    engine::SceneObject* row = slot._go.get();
    const int idx = slot._idx;
    // The slot is cleared before the owner and pool are called, so neither finds a row in it that
    // is on its way out. The owner comes first, while the row is still outside the pool.
    slot = NULL_ACTIVE_ELEMENT_UI;
    if (row == nullptr) return;
    if (IOwner* owner = Owner()) owner->UninitialiseElementUI(*row, idx);
    if (_listElementUIPool) _listElementUIPool->ReturnToPool(row);
}

void ScrollingPooledListBase::RemoveFreedSlots() {
    // Runs backwards so that an erase shifts just the slots already checked.
    for (std::size_t i = _activeElementUIs->size(); i-- > 0;) {
        if (!(*_activeElementUIs)[i]._go) _activeElementUIs->erase(_activeElementUIs->begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The window itself is left alone, so the next RefreshAllocation fills it again.
void ScrollingPooledListBase::ReleaseAll() {
    if (!_activeElementUIs) return;
    for (ActiveElementUI& slot : *_activeElementUIs) ReleaseRow(slot);
    RemoveFreedSlots();
}

// The far side across the scroll axis is inset by its padding too, so padding reads the same
// on both sides.
void ScrollingPooledListBase::PlaceRow(engine::RectTransform& row, int idx) const {
    // Row 3 with a stride of 110 and a top padding of 20 starts 330 + 20 = 350 below the top of
    // the content.
    const float inset = Stride() * static_cast<float>(idx);
    if (IsVertical()) {
        row.anchorMin({0.0f, row.anchorMin().y});
        row.anchorMax({1.0f, row.anchorMax().y});
        row.offsetMin({static_cast<float>(_listPadding.left), row.offsetMin().y});
        // offsetMax is measured from the upper right anchor, so an inset from that side is
        // negative.
        row.offsetMax({-static_cast<float>(_listPadding.right), row.offsetMax().y});
        row.SetInsetAndSizeFromParentEdge(Edge::Top, inset + static_cast<float>(_listPadding.top), _listElementSize);
    } else {
        row.anchorMin({row.anchorMin().x, 0.0f});
        row.anchorMax({row.anchorMax().x, 1.0f});
        row.offsetMin({row.offsetMin().x, static_cast<float>(_listPadding.bottom)});
        row.offsetMax({row.offsetMax().x, -static_cast<float>(_listPadding.top)});
        row.SetInsetAndSizeFromParentEdge(Edge::Left, inset + static_cast<float>(_listPadding.left), _listElementSize);
    }
}

// The action must not allocate or release rows, because the loop runs over the live slots. Rows
// come in slot order, which can differ from index order.
void ScrollingPooledListBase::ForEachActiveElement(const std::function<void(engine::SceneObject&, int)>& action) const {
    if (!_activeElementUIs || !action) return;
    for (const ActiveElementUI& slot : *_activeElementUIs) {
        if (engine::SceneObject* row = slot._go.get()) action(*row, slot._idx);
    }
}

}  // namespace TavikEngine
