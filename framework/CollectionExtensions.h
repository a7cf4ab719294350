#pragma once
// Small generic helpers over lists and arrays that the framework and the game share:
// first/last, concatenation, search, random picks and count setters (CollectionExtensions),
// the same walks over read-only lists (ReadOnlyListExtensions) and in-place shuffles
// (RandomExtensions). Lists and arrays are std::vector; a list the caller may pass as
// "none" is a pointer, an array variable that may hold none is a std::optional.

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

class CollectionExtensions {
public:
    template <typename T>
    using Action = std::type_identity_t<std::function<void(T)>>;
    template <typename T>
    using Predicate = std::type_identity_t<std::function<bool(const T&)>>;
    using IndexCallback = std::function<void(int)>;

    /// Clears the list when it is not null and not empty.
    template <typename T>
    static void SafeClear(std::vector<T>* list) {
        if (list != nullptr && !list->empty()) list->clear();
    }

    /// Element 0, or the default value when empty.
    template <typename T>
    static T First(const std::vector<T>& targ) {
        return targ.empty() ? T{} : targ.front();
    }
    /// The last element, or the default value when empty.
    template <typename T>
    static T Last(const std::vector<T>& targ) {
        return targ.empty() ? T{} : targ.back();
    }

    /// A new array: the elements of `targ`, then `item`.
    template <typename T>
    static std::vector<T> Push(const std::vector<T>& targ, const T& item) {
        std::vector<T> result(targ);
        result.push_back(item);
        return result;
    }
    /// A new array: the elements of `targ`, then those of `other`.
    template <typename T>
    static std::vector<T> Concat(const std::vector<T>& targ, const std::vector<T>& other) {
        std::vector<T> result(targ);
        result.insert(result.end(), other.begin(), other.end());
        return result;
    }
    /// A new array: the elements of `targ`, then those of `others`.
    template <typename T>
    static std::vector<T> Add(const std::vector<T>& targ, const std::vector<T>& others) {
        return Concat(targ, others);
    }

    /// The first position whose element equals `item`, or -1. Any list with size() and [].
    template <typename List, typename T>
    static int IndexOf(const List& targ, const T& item) {
        for (int i = 0; i < static_cast<int>(targ.size()); ++i) {
            if (targ[i] == item) return i;
        }
        return -1;
    }
    template <typename List, typename T>
    static bool Contains(const List& targ, const T& item) {
        return IndexOf(targ, item) != -1;
    }

    /// Removes the first occurrence of each entry of `items`, in the order of `items`.
    template <typename T>
    static void Remove(std::vector<T>& targ, const std::vector<T>& items) {
        for (const T& item : items) {
            auto found = std::find(targ.begin(), targ.end(), item);
            if (found != targ.end()) targ.erase(found);
        }
    }

    /// A uniformly drawn element (the engine's shared random source), or the default when empty.
    template <typename T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[RandomIndex(static_cast<int>(list.size()))];
    }
    /// As GetRandom, removing the drawn element when `doRemove` is set.
    template <typename T>
    static T GetRandom(std::vector<T>& list, bool doRemove) {
        if (list.empty()) return T{};
        const int index = RandomIndex(static_cast<int>(list.size()));
        T picked = list[index];
        if (doRemove) list.erase(list.begin() + index);
        return picked;
    }
    /// A uniformly drawn element that does not equal `excluding` (duplicates of it are
    /// skipped too), or the default when there is none.
    template <typename T>
    static T GetRandom(const std::vector<T>& list, const T& excluding) {
        const int others = static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](const T& e) { return !(e == excluding); }));
        if (others == 0) return T{};
        int skip = RandomIndex(others);
        for (const T& e : list) {
            if (e == excluding) continue;
            if (skip-- == 0) return e;
        }
        return T{};
    }

    /// Makes `toList` equal to `thisList`: overwrites the common prefix, appends the rest and
    /// removes surplus entries from the end. Nothing when `toList` is null.
    template <typename T>
    static void CloneTo(const std::vector<T>& thisList, std::vector<T>* toList) {
        if (toList == nullptr) return;
        const std::size_t common = std::min(thisList.size(), toList->size());
        for (std::size_t i = 0; i < common; ++i) (*toList)[i] = thisList[i];
        for (std::size_t i = common; i < thisList.size(); ++i) toList->push_back(thisList[i]);
        while (toList->size() > thisList.size()) toList->pop_back();
    }

    /// Calls `elementAction` on each element by position, re-reading the count at each step.
    template <typename T>
    static void ForEach(const std::vector<T>& thisList, const Action<T>& elementAction) {
        if (!elementAction) return;
        for (std::size_t i = 0; i < thisList.size(); ++i) {
            T element = thisList[i];  // a copy: the action may change the list
            elementAction(element);
        }
    }

    /// A new list of the matching elements in order; every element without a predicate.
    template <typename T>
    static std::vector<T> FindAll(const std::vector<T>& thisList, const Predicate<T>& elementMatch) {
        std::vector<T> result;
        for (const T& e : thisList) {
            if (!elementMatch || elementMatch(e)) result.push_back(e);
        }
        return result;
    }

    /// Appends `value` until the list holds `countAtLeast` elements; `onPreAdd` gets the
    /// count before each append, `onAdded` the new element's position.
    template <typename T>
    static void SetCountAtLeast(std::vector<T>* list, int countAtLeast,
                                const std::type_identity_t<T>& value = T{},
                                const IndexCallback& onPreAdd = nullptr,
                                const IndexCallback& onAdded = nullptr) {
        RequireList(list);
        while (static_cast<int>(list->size()) < countAtLeast) {
            if (onPreAdd) onPreAdd(static_cast<int>(list->size()));
            list->push_back(value);
            if (onAdded) onAdded(static_cast<int>(list->size()) - 1);
        }
    }
    /// Removes the last element until at most `countAtMost` remain; `onPreRemove` gets the
    /// last position, `onRemoved` the new count. A negative count throws std::out_of_range.
    template <typename T>
    static void SetCountAtMost(std::vector<T>* list, int countAtMost,
                               const IndexCallback& onPreRemove = nullptr,
                               const IndexCallback& onRemoved = nullptr) {
        RequireList(list);
        RequireNonNegative("countAtMost", countAtMost);
        while (static_cast<int>(list->size()) > countAtMost) {
            if (onPreRemove) onPreRemove(static_cast<int>(list->size()) - 1);
            list->pop_back();
            if (onRemoved) onRemoved(static_cast<int>(list->size()));
        }
    }
    /// SetCountAtLeast, then SetCountAtMost, with `count`.
    template <typename T>
    static void SetCount(std::vector<T>* list, int count,
                         const std::type_identity_t<T>& defaultValue = T{},
                         const IndexCallback& onPreAdd = nullptr,
                         const IndexCallback& onAdded = nullptr,
                         const IndexCallback& onPreRemove = nullptr,
                         const IndexCallback& onRemoved = nullptr) {
        RequireList(list);
        RequireNonNegative("count", count);
        SetCountAtLeast(list, count, defaultValue, onPreAdd, onAdded);
        SetCountAtMost(list, count, onPreRemove, onRemoved);
    }

    /// Resizes the array held by `array` to `length`, keeping the first elements and filling
    /// new slots with `value`. An empty variable gets a new array when `instantiateIfNull`,
    /// else the error "array is null" is logged and the variable stays empty.
    template <typename T>
    static void SetLength(std::optional<std::vector<T>>& array, int length,
                          const std::type_identity_t<T>& value = T{}, bool instantiateIfNull = true) {
        const std::size_t size = static_cast<std::size_t>(std::max(length, 0));
        if (!array) {
            if (instantiateIfNull) {
                array.emplace(size, value);
            } else {
                engine::Log::Error("array is null");
            }
            return;
        }
        if (array->size() == size) return;
        array->resize(size, value);
    }

private:
    /// Draws a position in [0, count) from the engine's shared random source.
    static int RandomIndex(int count);

    template <typename T>
    static void RequireList(const std::vector<T>* list) {
        if (list == nullptr) throw std::invalid_argument("list is null");
    }
    static void RequireNonNegative(const char* parameter, int value) {
        if (value >= 0) return;
        throw std::out_of_range(std::string(parameter) + ": expected non-negative value (actual value " +
                                std::to_string(value) + ")");
    }
};

namespace TavikEngine {

/// The walks of CollectionExtensions over any read-only list (size() and [] by position).
class ReadOnlyListExtensions {
public:
    /// A new list of the matching elements in order; a copy of every element without one.
    template <typename List>
    static std::vector<typename List::value_type> FindAll(
        const List& thisList,
        const std::function<bool(const typename List::value_type&)>& elementMatch) {
        std::vector<typename List::value_type> result;
        for (int i = 0; i < static_cast<int>(thisList.size()); ++i) {
            const auto& e = thisList[i];
            if (!elementMatch || elementMatch(e)) result.push_back(e);
        }
        return result;
    }
    /// Calls `elementAction` on each element by position, re-reading the count at each step.
    template <typename List>
    static void ForEach(const List& thisList,
                        const std::function<void(typename List::value_type)>& elementAction) {
        if (!elementAction) return;
        for (int i = 0; i < static_cast<int>(thisList.size()); ++i) {
            typename List::value_type element = thisList[i];
            elementAction(element);
        }
    }
};

}  // namespace TavikEngine

/// In-place Fisher-Yates shuffles with a caller-supplied source whose Next(n) returns a
/// uniform integer from 0 to n - 1.
class RandomExtensions {
public:
    template <typename Rng, typename T>
    static void Shuffle(Rng& rng, std::span<T> items) {
        for (int n = static_cast<int>(items.size()); n > 1; --n) {
            const int k = rng.Next(n);
            std::swap(items[n - 1], items[k]);
        }
    }
    template <typename Rng, typename T>
    static void Shuffle(Rng& rng, std::vector<T>& list) {
        Shuffle(rng, std::span<T>(list));
    }
};
