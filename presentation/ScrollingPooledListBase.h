#pragma once
// A scroll view over a long list of same-sized rows that keeps only the rows near the visible
// window alive: rows are clones of one template held in a PrefabPool; as the view scrolls,
// rows leaving the window (plus a margin) go back to the pool and rows entering it are taken,
// placed at their index and filled by the list's owner. Vertical and horizontal lists differ
// only in their scroll axis.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

#include "engine/ui/ScrollRect.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace TavikEngine {

class PrefabPool;

class ScrollingPooledListBase : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[ScrollingPooledListBase] ";

    /// Supplies the elements: their number, and fills and clears row objects.
    class IOwner {
    public:
        virtual ~IOwner() = default;
        [[nodiscard]] virtual int _pElementCount() const = 0;
        virtual void InitialiseElementUI(engine::SceneObject& elementUI, int elementIdx) = 0;
        /// The row is about to go back to the pool.
        virtual void UninitialiseElementUI(engine::SceneObject& elementUI, int elementIdx) = 0;
    };

    struct ActiveElementUI {
        engine::Ref<engine::SceneObject> _go;
        int _idx = -1;
    };
    /// Marks a freed slot: no row, index -1.
    static const ActiveElementUI NULL_ACTIVE_ELEMENT_UI;

    static constexpr engine::Vector2 VECTOR2_CENTRE{0.5f, 0.5f};
    static constexpr engine::Vector2 VECTOR2_BOTTOM_LEFT{0.0f, 0.0f};
    static constexpr engine::Vector2 VECTOR2_LEFT{0.0f, 0.5f};
    static constexpr engine::Vector2 VECTOR2_TOP_LEFT{0.0f, 1.0f};
    static constexpr engine::Vector2 VECTOR2_TOP{0.5f, 1.0f};
    static constexpr engine::Vector2 VECTOR2_TOP_RIGHT{1.0f, 1.0f};

    // ---- Editor settings ----
    /// A component implementing IOwner, or a scene object carrying one.
    engine::Ref<engine::Object> _owner;
    /// The row template; its own rectangle gives the row size.
    engine::Ref<engine::Template> _listElementUIPrefab;
    int _listElementUIPoolSize = 0;
    engine::RectOffset _listPadding;
    float _listElementSpacing = 0.0f;
    /// Rows kept alive before and after the visible ones.
    int _listElementAllocPadding = 0;
    /// The viewport; made when missing.
    engine::Ref<engine::RectTransform> _scrollRectTrans;
    /// The scrolled content; made when missing.
    engine::Ref<engine::RectTransform> _contentTrans;
    engine::Ref<engine::ScrollRect> _scrollRect;
    /// The row pool; made and configured when missing.
    engine::Ref<PrefabPool> _listElementUIPool;

    [[nodiscard]] virtual engine::RectTransform::Axis _pScrollAxis() const = 0;
    [[nodiscard]] engine::ScrollRect* _pScrollRect() const { return _scrollRect.get(); }

    /// Reads the viewport, content, count and scroll position again and reallocates.
    void ManualRefresh();
    /// Call after the owner's element count changed.
    void OnElementCountChanged();
    /// Each live row's object and element index, in slot order.
    void ForEachActiveElement(const std::function<void(engine::SceneObject&, int)>& action) const;

    // State, for the curious (tests, the inspector).
    [[nodiscard]] float _pViewportSize() const { return _viewportSize; }
    [[nodiscard]] float _pListElementSize() const { return _listElementSize; }
    [[nodiscard]] int _pActiveElementFirst() const { return _activeElementFirst; }
    [[nodiscard]] int _pActiveElementCountTarget() const { return _activeElementCountTarget; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    [[nodiscard]] bool IsVertical() const { return _pScrollAxis() == engine::RectTransform::Axis::Vertical; }
    [[nodiscard]] IOwner* Owner() const;
    [[nodiscard]] int ElementCount() const;
    [[nodiscard]] float Stride() const { return _listElementSize + _listElementSpacing; }

    void FindOwner();
    void CreateStructure();
    void CreatePool();
    void ShowRow(engine::SceneObject& row);
    void HideRow(engine::SceneObject& row);

    void SetListElementSize(float size);
    void SetViewportSize(float size);
    void SetActiveElementCountTarget(int count);
    void RefreshViewportSize();
    void RefreshContentSize();
    void RefreshActiveElementFirst();
    void RefreshActiveElementCountTarget();
    void RefreshAllocation();
    void ReleaseRow(ActiveElementUI& slot);
    void RemoveFreedSlots();
    void ReleaseAll();
    void PlaceRow(engine::RectTransform& row, int idx) const;

    IOwner* _ownerInt = nullptr;
    std::optional<std::vector<ActiveElementUI>> _activeElementUIs;
    float _viewportSize = 0.0f;
    float _listElementSize = 0.0f;
    int _activeElementFirst = 0;
    int _activeElementCountTarget = 0;
};

}  // namespace TavikEngine
