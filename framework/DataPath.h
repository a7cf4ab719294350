#pragma once
// A parsed path of member names and list indices such as "a.b[2].c", resolved against a
// registered type (the type at its end) or a target (the value at its end, read or written)
// through the member-by-name operations of Extensions.

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Variant.h"

namespace TavikEngine {

class DataPath;

/// A data path seen without the operations that change it.
class IDataPathReadOnly {
public:
    virtual ~IDataPathReadOnly() = default;
    virtual const std::vector<std::string>& _pElements() const = 0;
    /// Parallel to the elements: the element's value when it is a 32-bit integer.
    virtual const std::vector<std::optional<int>>& _pIndices() const = 0;
    /// The canonical text, e.g. "a.b[2].c".
    virtual const std::string& _pFullPath() const = 0;
    /// The elements from `startIndex` on (all of them when `length` is negative).
    /// [Limit: startIndex >= 0, else std::out_of_range]
    virtual DataPath Subpath(int startIndex, int length = -1) const = 0;
};

class DataPath final : public IDataPathReadOnly {
public:
    static constexpr const char* LOG_TAG = "[DataPath] ";

    /// An empty path.
    DataPath() = default;
    /// The path parsed from `pathStr` (see ParsePathStr).
    explicit DataPath(std::string_view pathStr) { ParsePathStr(pathStr); }
    DataPath(const DataPath& srcPath) : IDataPathReadOnly() { Copy(srcPath); }
    DataPath& operator=(const DataPath& srcPath) {
        Copy(srcPath);
        return *this;
    }

    const std::vector<std::string>& _pElements() const override { return _elements; }
    const std::vector<std::optional<int>>& _pIndices() const override { return _indices; }
    const std::string& _pFullPath() const override { return _fullPath; }
    /// True with no elements (a path parsed from "" has one empty element).
    bool _pIsEmpty() const { return _elements.empty(); }

    void Copy(const IDataPathReadOnly& srcPath);
    void Reset();
    /// Blanks removed, then split at every "." and "[" (empty pieces kept), a trailing "]"
    /// dropped from each piece; pieces that are 32-bit integers become indices.
    void ParsePathStr(std::string_view pathStr);
    /// Appends `elem`, as an index when it reads as a 32-bit integer.
    void Add(std::string_view elem);
    void Add(int index);
    void Add(std::string_view elem, std::optional<int> index);
    /// Drops the last element and trims the canonical text ("a.b[2]" -> "a.b" -> "a" -> "").
    void RemoveLast();
    DataPath Subpath(int startIndex, int length = -1) const override;

    /// A copy with one more element; this path is unchanged.
    DataPath operator+(std::string_view newElement) const;
    DataPath operator+(int newIndex) const;
    /// A copy without the last element (a value operation: this path is unchanged).
    DataPath operator--(int) const;

private:
    std::vector<std::string> _elements;
    std::vector<std::optional<int>> _indices;
    std::string _fullPath;
};

class DataPathExtensions {
public:
    /// The C++ type at the end of the path from `rootType`; none when a step cannot be followed.
    /// An empty path gives the root type itself.
    static std::optional<std::type_index> GetType(const IDataPathReadOnly& dataPath, const engine::TypeInfo* rootType);
    /// The value at the end of the path from `rootObject`; None when a step cannot be followed.
    /// An index outside a list throws std::out_of_range.
    static engine::Variant GetValue(const IDataPathReadOnly& dataPath, const engine::Variant& rootObject);
    /// Stores `newValue` at the end of the path (lists reached on the way are written back to
    /// their members); nothing changes when the path cannot be followed. An empty path or an
    /// index outside a list throws std::out_of_range.
    static void SetValue(const IDataPathReadOnly& dataPath, const engine::Variant& rootObject, const engine::Variant& newValue);
};

}  // namespace TavikEngine
