#pragma once
// Fixed-size pools of reusable objects kept in two lists, free and active. Objects are made
// up front by the allocation callback; Allocate hands out the free object that has waited
// longest and never makes a new one. The pool grows only when its size is raised and
// releases objects (through the release callback) only when its size is lowered; an owner
// whose objects need releasing sets Size(0) before dropping the pool.
//
// `T` is a handle: a pointer, a shared pointer or an engine reference, whose default value
// means "none".

#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/ObjectPoolList.h"

namespace TavikEngine {

template <typename T>
class ObjectPool {
public:
    using Node = ObjectPoolListNode<T>;
    using List = ObjectPoolList<T>;
    /// Makes a new object.
    using DInternalAlloc = std::function<T()>;
    /// Releases an object the pool no longer keeps.
    using DInternalFree = std::function<void(T)>;

    /// Makes `size` objects at once. Missing callbacks make none and release nothing.
    ObjectPool(int size, DInternalAlloc internalAllocFn, DInternalFree internalFreeFn)
        : ObjectPool(DeferSize{}, std::move(internalAllocFn), std::move(internalFreeFn)) {
        Size(size);
    }
    virtual ~ObjectPool() {
        _freeList.Clear();
        _activeList.Clear();
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The first free object, now active; none when no object is free (the pool never grows).
    T Allocate() {
        Node* node = _freeList.First();
        if (node == nullptr) return T{};
        _freeList.Remove(node);
        _activeList.AddLast(node);
        return node->Value();
    }

    /// Moves an active object back to the end of the free list; none and others are ignored.
    void Free(const T& obj) {
        if (obj == T{}) return;
        Node* node = GetActiveListNode(obj);
        if (node == nullptr) return;
        MoveToFree(node);
    }

    /// Frees up to `count` of the oldest active objects.
    void FreeOldest(int count = 1) {
        for (; count > 0 && _activeList.First() != nullptr; --count) MoveToFree(_activeList.First());
    }

    /// Frees each active object, oldest first, for which `wantFreePred` is true.
    void FreeSome(const std::function<bool(const T&)>& wantFreePred) {
        if (!wantFreePred) return;
        for (Node* node = _activeList.First(); node != nullptr;) {
            Node* next = node->Next();  // read first: freeing unlinks the node
            if (wantFreePred(node->Value())) MoveToFree(node);
            node = next;
        }
    }

    /// Frees every active object, oldest first.
    void FreeAll() { FreeOldest(ActiveCount()); }

    /// Free plus active objects.
    [[nodiscard]] int Size() const { return FreeCount() + ActiveCount(); }
    /// Grows by allocating the missing objects, or shrinks by releasing the most recently
    /// freed objects first, then the most recently allocated active ones (which may still be
    /// in their users' hands: that is the owner's concern).
    void Size(int size) {
        for (int n = size - Size(); n > 0; --n) Grow();
        for (int n = Size() - size; n > 0; --n) {
            Node* node = _freeList.Last() != nullptr ? _freeList.Last() : _activeList.Last();
            if (node == nullptr) break;
            Release(node);
        }
    }

    [[nodiscard]] int FreeCount() const { return _freeList.Count(); }
    [[nodiscard]] int ActiveCount() const { return _activeList.Count(); }
    /// The active list itself, oldest first (read access for the owner).
    [[nodiscard]] const List& ActiveList() const { return _activeList; }

    /// The active objects, oldest first. The current object may be freed while iterating:
    /// each step has read the next node before it yields the current one.
    class ActiveRange {
    public:
        class Iterator {
        public:
            explicit Iterator(Node* node) : _node(node), _next(node ? node->Next() : nullptr) {}
            T& operator*() const { return _node->Value(); }
            Iterator& operator++() {
                _node = _next;
                _next = _node ? _node->Next() : nullptr;
                return *this;
            }
            bool operator==(const Iterator& other) const { return _node == other._node; }

        private:
            Node* _node;
            Node* _next;
        };
        explicit ActiveRange(const List& list) : _list(list) {}
        [[nodiscard]] Iterator begin() const { return Iterator(_list.First()); }
        [[nodiscard]] Iterator end() const { return Iterator(nullptr); }

    private:
        const List& _list;
    };
    [[nodiscard]] ActiveRange ActiveObjects() const { return ActiveRange(_activeList); }

protected:
    struct DeferSize {};
    /// For derived pools whose node making must be in place before the first objects exist.
    ObjectPool(DeferSize, DInternalAlloc internalAllocFn, DInternalFree internalFreeFn)
        : _internalAlloc(internalAllocFn ? std::move(internalAllocFn) : DInternalAlloc([] { return T{}; })),
          _internalFree(internalFreeFn ? std::move(internalFreeFn) : DInternalFree([](T) {})) {}

    /// The node that will carry a new object; the base makes (and owns) one.
    virtual Node* InitListNode(const T& obj) {
        _ownedNodes.push_back(std::make_unique<Node>(obj));
        return _ownedNodes.back().get();
    }
    /// The node of an active object, or null; the base searches from the oldest.
    virtual Node* GetActiveListNode(const T& obj) {
        for (Node* node = _activeList.First(); node != nullptr; node = node->Next()) {
            if (node->Value() == obj) return node;
        }
        return nullptr;
    }

private:
    void Grow() { _freeList.AddLast(InitListNode(_internalAlloc())); }

    void MoveToFree(Node* node) {
        _activeList.Remove(node);
        _freeList.AddLast(node);
    }

    // Unlinked before the release callback runs, since that callback may destroy an object
    // that carries its own node.
    void Release(Node* node) {
        T obj = node->Value();
        (node->List() == &_freeList ? _freeList : _activeList).Remove(node);
        std::erase_if(_ownedNodes, [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
        _internalFree(obj);
    }

    DInternalAlloc _internalAlloc;
    DInternalFree _internalFree;
    std::vector<std::unique_ptr<Node>> _ownedNodes;  // nodes this pool made (not items' own)
    List _freeList;    // the first is handed out next; freed objects join at the end
    List _activeList;  // in order of allocation, oldest first
};

}  // namespace TavikEngine
