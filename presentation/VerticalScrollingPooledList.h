#pragma once
// A pooled scrolling list that scrolls top to bottom.

#include "presentation/ScrollingPooledListBase.h"

namespace TavikEngine {

class VerticalScrollingPooledList : public ScrollingPooledListBase {
public:
    static constexpr const char* LOG_TAG = "[VerticalScrollingPooledList] ";
    [[nodiscard]] engine::RectTransform::Axis _pScrollAxis() const override { return engine::RectTransform::Axis::Vertical; }
};

}  // namespace TavikEngine
