#pragma once
// A read-only view over a list owned elsewhere: a fixed list, or whatever list a callback
// returns at each access. Every write raises NotImplementedError; the list never changes
// through the view. Without a list the view reads as empty.

#include <algorithm>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "framework/NotImplementedError.h"

namespace TavikEngine {

template <typename ElementT>
class ReadOnlyListWrapperBase {
public:
    using List = std::vector<ElementT>;
    using GetList = std::function<const List*()>;

protected:
    explicit ReadOnlyListWrapperBase(const List* wrappedList) : _wrappedList(wrappedList) {}
    explicit ReadOnlyListWrapperBase(GetList getWrappedList)
        : _getWrappedList(std::move(getWrappedList)) {}

    /// The fixed list when set, else the callback's list when set, else null.
    [[nodiscard]] const List* _pWrappedList() const {
        if (_wrappedList != nullptr) return _wrappedList;
        return _getWrappedList ? _getWrappedList() : nullptr;
    }

    const List* _wrappedList = nullptr;
    GetList _getWrappedList;
};

template <typename ElementT>
class ReadOnlyListWrapper : public ReadOnlyListWrapperBase<ElementT> {
    using Base = ReadOnlyListWrapperBase<ElementT>;

public:
    using value_type = ElementT;
    using typename Base::GetList;
    using typename Base::List;

    /// A view over `wrappedList`, which must outlive the view.
    explicit ReadOnlyListWrapper(const List* wrappedList) : Base(wrappedList) {}
    /// A view over the list `getWrappedList` returns at each access.
    explicit ReadOnlyListWrapper(GetList getWrappedList) : Base(std::move(getWrappedList)) {}

    /// The element at `index`; std::out_of_range outside the list.
    const ElementT& operator[](int index) const { return Items().at(static_cast<std::size_t>(index)); }
    [[nodiscard]] int Count() const { return static_cast<int>(Items().size()); }
    [[nodiscard]] std::size_t size() const { return Items().size(); }
    [[nodiscard]] bool Contains(const ElementT& item) const { return IndexOf(item) != -1; }
    /// The first position holding `item`, or -1.
    [[nodiscard]] int IndexOf(const ElementT& item) const {
        const List& items = Items();
        auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    /// Copies every element into `array` from `arrayIndex` on; std::out_of_range when it
    /// does not fit.
    void CopyTo(std::span<ElementT> array, int arrayIndex) const {
        const List& items = Items();
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + items.size() > array.size()) {
            throw std::out_of_range("destination array is too small");
        }
        std::copy(items.begin(), items.end(), array.begin() + arrayIndex);
    }
    [[nodiscard]] bool IsReadOnly() const { return true; }
    [[nodiscard]] auto begin() const { return Items().begin(); }
    [[nodiscard]] auto end() const { return Items().end(); }

    void Set(int, const ElementT&) { throw NotImplementedError("Cannot set item in readonly list"); }
    void Add(const ElementT&) { throw NotImplementedError("Cannot add item in readonly list"); }
    void Clear() { throw NotImplementedError("Cannot clear items in readonly list"); }
    void Insert(int, const ElementT&) { throw NotImplementedError("Cannot insert item in readonly list"); }
    bool Remove(const ElementT&) { throw NotImplementedError("Cannot remove item in readonly list"); }
    void RemoveAt(int) { throw NotImplementedError("Cannot remove item in readonly list"); }

private:
    [[nodiscard]] const List& Items() const {
        static const List empty;
        const List* list = this->_pWrappedList();
        return list != nullptr ? *list : empty;
    }
};

}  // namespace TavikEngine
