/*
 * Builds, copies and shortens paths held in three forms at once: element texts, their optional
 * indices and one canonical text. Parsing, slicing and the operators grow a path through the
 * three-argument Add, which extends all three forms; RemoveLast shortens them again. Code that
 * appends must go through Add, or the two vectors stop matching position by position.
 */
#include "framework/DataPath.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace TavikEngine {

void DataPath::Copy(const IDataPathReadOnly& srcPath) {
    if (&srcPath == this) return;
    _elements = srcPath._pElements();
    _indices = srcPath._pIndices();
    _fullPath = srcPath._pFullPath();
}

void DataPath::Reset() {
    _elements.clear();
    _indices.clear();
    _fullPath.clear();
}

void DataPath::ParsePathStr(std::string_view pathStr) {
    Reset();
    std::string text;
    for (char c : pathStr)
        if (c != ' ') text += c;
    std::size_t start = 0;
    while (true) {
        // "a.b[2].c" gives the pieces "a", "b", "2]" and "c"; the "]" is dropped below.
        std::size_t split = text.find_first_of(".[", start);
        std::string piece = text.substr(start, split == std::string::npos ? std::string::npos : split - start);
        if (!piece.empty() && piece.back() == ']') piece.pop_back();
        Add(piece);
        if (split == std::string::npos) break;
        start = split + 1;
    }
}

void DataPath::Add(std::string_view elem) {
    Add(elem, engine::Format::ParseInt(elem, engine::NumberParse::Lenient));
}

void DataPath::Add(int index) { Add(std::to_string(index), index); }

void DataPath::Add(std::string_view elem, std::optional<int> index) {
    _elements.emplace_back(elem);
    _indices.push_back(index);
    if (index.has_value()) {
        _fullPath += "[" + std::to_string(*index) + "]";
    } else {
        if (!_fullPath.empty()) _fullPath += ".";
        _fullPath += elem;
    }
}

void DataPath::RemoveLast() {
    if (!_elements.empty()) {
        _elements.pop_back();
        _indices.pop_back();
    }
    if (_fullPath.empty()) return;
    // An index is cut from its "[", a name from the "." before it; a name without one is the
    // first, so the whole text goes.
    std::size_t cut = _fullPath.back() == ']' ? _fullPath.rfind('[') : _fullPath.rfind('.');
    _fullPath.erase(cut == std::string::npos ? 0 : cut);
}

DataPath DataPath::Subpath(int startIndex, int length) const {
    if (startIndex < 0) throw std::out_of_range("DataPath::Subpath: startIndex must not be negative");
    const int count = static_cast<int>(_elements.size());
    // Summed in 64 bits so that a huge length cannot overflow before the cap at the count. On
    // "a.b[2].c", Subpath(1, 2) gives "b[2]"; a start past the end gives an empty path.
    const long long wanted = length < 0 ? count : static_cast<long long>(startIndex) + length;
    const int end = static_cast<int>(std::min<long long>(wanted, count));
    DataPath path;
    for (int i = startIndex; i < end; ++i)
        path.Add(_elements[static_cast<std::size_t>(i)], _indices[static_cast<std::size_t>(i)]);
    return path;
}

DataPath DataPath::operator+(std::string_view newElement) const {
    DataPath path(*this);
    path.Add(newElement);
    return path;
}

DataPath DataPath::operator+(int newIndex) const {
    DataPath path(*this);
    path.Add(newIndex);
    return path;
}

DataPath DataPath::operator--(int) const {
    DataPath path(*this);
    path.RemoveLast();
    return path;
}

}  // namespace TavikEngine
