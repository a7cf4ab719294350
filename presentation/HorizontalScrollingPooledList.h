#pragma once
// A pooled scrolling list that scrolls left to right.

#include "presentation/ScrollingPooledListBase.h"

namespace TavikEngine {

class HorizontalScrollingPooledList : public ScrollingPooledListBase {
public:
    static constexpr const char* LOG_TAG = "[HorizontalScrollingPooledList] ";
    [[nodiscard]] engine::RectTransform::Axis _pScrollAxis() const override { return engine::RectTransform::Axis::Horizontal; }
};

}  // namespace TavikEngine
