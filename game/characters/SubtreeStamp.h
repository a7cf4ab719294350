#pragma once
// A record of an object's active subtree: which objects it holds in walk order, their
// component lists and whether each is active. A component search below the object that found
// nothing cannot find anything either while the record still matches, so a behaviour that
// looks for a part among its children need not walk them again every frame.

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

class SubtreeStamp {
public:
    /// True when `root`'s active subtree differs from the last record (always the first time);
    /// the record then describes it as it is now.
    [[nodiscard]] bool Update(const engine::SceneObject& root);
    /// Forgets the record: the next Update reports a change.
    void Clear() { _nodes.clear(); }

private:
    struct Node {
        int instanceId;
        std::uint32_t componentsVersion;
        std::uint32_t childCount;  // 0 for an inactive object: a search never looks below it
        bool active;
        bool operator==(const Node&) const = default;
    };
    void Record(const engine::SceneObject& object);
    bool Matches(const engine::SceneObject& object, std::size_t& next) const;

    std::vector<Node> _nodes;
};
