#pragma once
// The object pool for items that carry their own list node, so freeing needs no search.

#include <cassert>

#include "framework/ObjectPool.h"

namespace TavikEngine {

/// An item of an ObjectPoolFF: it makes its node once, with itself as the value, e.g.
/// `ObjectPoolListNode<Line*> _node{this};`.
template <typename T>
class IObjectPoolFFItem {
public:
    virtual ~IObjectPoolFFItem() = default;
    /// The list node that carries this item.
    virtual ObjectPoolListNode<T*>& _pObjectPoolListNode() = 0;
};

/// A pool of `T*` where `T` implements IObjectPoolFFItem<T>. The items belong to the owner
/// (typically made by the allocation callback and deleted by the release callback).
template <typename T>
class ObjectPoolFF : public ObjectPool<T*> {
public:
    using Base = ObjectPool<T*>;
    using Node = typename Base::Node;

    ObjectPoolFF(int size, typename Base::DInternalAlloc internalAllocFn,
                 typename Base::DInternalFree internalFreeFn)
        : Base(typename Base::DeferSize{}, std::move(internalAllocFn), std::move(internalFreeFn)) {
        this->Size(size);  // here, so the items' own nodes are used from the first object on
    }
    ~ObjectPoolFF() override = default;

protected:
    Node* InitListNode(T* const& obj) override { return obj ? &obj->_pObjectPoolListNode() : NewNullNode(); }

    Node* GetActiveListNode(T* const& obj) override {
        Node* node = &obj->_pObjectPoolListNode();
        // Freeing an item twice, or an item of another pool, is a programming error.
        assert(node->List() == &this->ActiveList() && "ObjectPoolFF: freeing an item that is not active in this pool");
        return node->List() == &this->ActiveList() ? node : nullptr;
    }

private:
    // An allocation callback that returns none still fills a slot, which reads as none.
    Node* NewNullNode() { return Base::InitListNode(nullptr); }
};

}  // namespace TavikEngine
