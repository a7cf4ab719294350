#pragma once
// The intrusive doubly linked list behind the object pools: a node carries one pooled
// object and moves between a pool's free and active lists without being copied.

#include <cassert>
#include <cstddef>
#include <utility>

namespace TavikEngine {

template <typename T>
class ObjectPoolList;

/// One list node carrying `T`. Not copyable: lists hold its address.
template <typename T>
class ObjectPoolListNode {
public:
    explicit ObjectPoolListNode(T value) : _value(std::move(value)) {}
    ObjectPoolListNode(const ObjectPoolListNode&) = delete;
    ObjectPoolListNode& operator=(const ObjectPoolListNode&) = delete;
    ~ObjectPoolListNode() { assert(_list == nullptr && "destroying a node still in a list"); }

    [[nodiscard]] T& Value() { return _value; }
    [[nodiscard]] const T& Value() const { return _value; }
    /// The following node, or null at the end of the list.
    [[nodiscard]] ObjectPoolListNode* Next() const { return _next; }
    /// The preceding node, or null at the front of the list.
    [[nodiscard]] ObjectPoolListNode* Previous() const { return _prev; }
    /// The list holding this node, or null.
    [[nodiscard]] const ObjectPoolList<T>* List() const { return _list; }

private:
    friend class ObjectPoolList<T>;
    T _value;
    ObjectPoolListNode* _prev = nullptr;
    ObjectPoolListNode* _next = nullptr;
    ObjectPoolList<T>* _list = nullptr;
};

/// A doubly linked list of borrowed nodes, oldest first. Not copyable.
template <typename T>
class ObjectPoolList {
public:
    using Node = ObjectPoolListNode<T>;

    ObjectPoolList() = default;
    ObjectPoolList(const ObjectPoolList&) = delete;
    ObjectPoolList& operator=(const ObjectPoolList&) = delete;
    ~ObjectPoolList() { Clear(); }

    [[nodiscard]] Node* First() const { return _first; }
    [[nodiscard]] Node* Last() const { return _last; }
    [[nodiscard]] int Count() const { return _count; }

    /// Appends a node that is in no list.
    void AddLast(Node* node) {
        assert(node->_list == nullptr && "node is already in a list");
        node->_list = this;
        node->_prev = _last;
        node->_next = nullptr;
        if (_last != nullptr) _last->_next = node; else _first = node;
        _last = node;
        ++_count;
    }

    /// Unlinks a node of this list.
    void Remove(Node* node) {
        assert(node->_list == this && "node is not in this list");
        if (node->_prev != nullptr) node->_prev->_next = node->_next; else _first = node->_next;
        if (node->_next != nullptr) node->_next->_prev = node->_prev; else _last = node->_prev;
        node->_prev = node->_next = nullptr;
        node->_list = nullptr;
        --_count;
    }

    /// Unlinks every node (the nodes themselves belong to others).
    void Clear() {
        while (_first != nullptr) Remove(_first);
    }

    /// Iterates the values, oldest first.
    class Iterator {
    public:
        explicit Iterator(Node* node) : _node(node) {}
        T& operator*() const { return _node->Value(); }
        Iterator& operator++() {
            _node = _node->Next();
            return *this;
        }
        bool operator==(const Iterator& other) const { return _node == other._node; }

    private:
        Node* _node;
    };
    [[nodiscard]] Iterator begin() const { return Iterator(_first); }
    [[nodiscard]] Iterator end() const { return Iterator(nullptr); }

private:
    Node* _first = nullptr;
    Node* _last = nullptr;
    int _count = 0;
};

}  // namespace TavikEngine
