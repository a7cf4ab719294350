#pragma once
// Presentation-internal: the free and in-use bookkeeping behind PrefabPool. Each entry carries
// its own list node, so taking an instance back finds its node at once.

#include <utility>

#include "framework/ObjectPool.h"
#include "presentation/PrefabPool.h"

namespace TavikEngine {

class PrefabPool::InstancePool final : public ObjectPool<PrefabPool::InstanceData*> {
public:
    InstancePool(int size, DInternalAlloc internalAllocFn) : ObjectPool(DeferSize{}, std::move(internalAllocFn), nullptr) {
        Size(size);
    }

protected:
    Node* InitListNode(InstanceData* const& data) override {
        data->_poolNode = std::make_unique<Node>(data);
        return data->_poolNode.get();
    }
    Node* GetActiveListNode(InstanceData* const& data) override {
        Node* node = data->_poolNode.get();
        return node != nullptr && node->List() == &ActiveList() ? node : nullptr;
    }
};

}  // namespace TavikEngine
