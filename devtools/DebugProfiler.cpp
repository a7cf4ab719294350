/*
 * Measures nested stretches of code as a tree of timed sections and prints it as indented text.
 * Reset empties the tree and opens "root"; BeginSection and EndSection then move the current
 * section down and up, and FinalizeFrame closes the root. A section begun again under the same
 * parent is reused, so its time adds up until the next Reset. Sections come from a pool of limited
 * size, and begins that find it full are counted so that their ends still match.
 */
#include "devtools/DebugProfiler.h"

#include <algorithm>
#include <optional>

#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIStyle.h"
#include "engine/render/Texture.h"

namespace {

// An optional, so the style can be dropped on a reset and made anew at the next use.
std::optional<engine::GUIStyle>& DefaultStyleSlot() {
    static std::optional<engine::GUIStyle> style;
    return style;
}
const bool s_registered = engine::Statics::Register([] { DefaultStyleSlot().reset(); });

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// Overwrites the value of a known name and appends a new one, so entries keep the order in which
// they were first set.
template <typename TValue>
void SetEntry(std::vector<std::pair<std::string, TValue>>& entries, std::string_view name, TValue value) {
    for (auto& entry : entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(std::string(name), value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Section

void DebugProfiler::Section::Init(std::string_view label, bool isSplit, Section* parent) {
    // Every field is set again, because the pool may hand out a section that still holds data from
    // before the last Reset.
    _label.assign(label);
    _isSplit = isSplit;
    _startTime = 0.0;
    _duration = 0.0f;
    _intData.clear();
    _floatData.clear();
    _durationAcc = 0.0f;
    _numIters = 0;
    _parent = nullptr;
    if (parent != nullptr) parent->_nextChild(this);
    _firstChild = nullptr;
    _nextSibling = nullptr;
}

void DebugProfiler::Section::OnBegin() {
    // The accumulated time and the pass count are left alone, while the named values start afresh.
    // After passes of 2 ms and 3 ms the duration is 3 ms, the accumulated time 5 ms and the count
    // 2.
    _startTime = Now();
    _duration = 0.0f;
    _intData.clear();
    _floatData.clear();
}

void DebugProfiler::Section::OnEnd() {
    // Subtracted as doubles and narrowed afterwards; a float clock would lose short times once the
    // program has run for long.
    _duration = static_cast<float>(Now() - _startTime);
    _durationAcc += _duration;
    ++_numIters;
}

void DebugProfiler::Section::SetInt(std::string_view data, int value) { SetEntry(_intData, data, value); }

void DebugProfiler::Section::Increment(std::string_view data) {
    for (auto& entry : _intData) {
        if (entry.first == data) {
            ++entry.second;
            return;
        }
    }
    _intData.emplace_back(std::string(data), 1);
}

// Appends at the end of the sibling list, so that children print in the order they were first
// begun. The child's own links are cleared first, as old ones would tie it to sections of an
// earlier tree.
void DebugProfiler::Section::_nextChild(Section* child) {
    child->_parent = this;
    child->_firstChild = nullptr;
    child->_nextSibling = nullptr;
    if (_firstChild == nullptr) {
        _firstChild = child;
        return;
    }
    Section* last = _firstChild;
    while (last->_nextSibling != nullptr) last = last->_nextSibling;
    last->_nextSibling = child;
}

std::string DebugProfiler::Section::_fullLabel() const {
    std::string label = _label;
    // Climbs to the root and puts each parent in front: "Solve", "Physics/Solve",
    // "root/Physics/Solve".
    for (const Section* s = _parent; s != nullptr; s = s->_parent) label = s->_label + "/" + label;
    return label;
}

// ---------------------------------------------------------------------------------------------
// DebugProfiler

DebugProfiler::DebugProfiler(int maxSections)
    : _sectionPool(std::max(maxSections, 0),
                   [this] {
                       // The storage owns the sections and the pool hands out plain pointers. Each
                       // section is allocated separately, so those pointers stay valid as the
                       // storage grows.
                       _storage.push_back(std::make_unique<Section>());
                       return _storage.back().get();
                   },
                   nullptr) {}

// Makes a section current, reusing the current section's child of that label if there is one. The
// same label under another parent is a separate section. Returns false, with the current section
// unchanged, when the pool has none left.
bool DebugProfiler::OpenSection(std::string_view label, bool isSplit) {
    Section* found = nullptr;
    if (_currSection != nullptr) {
        for (Section* child = _currSection->_firstChild; child != nullptr; child = child->_nextSibling) {
            if (child->_label == label) {
                found = child;
                break;
            }
        }
    }
    if (found == nullptr) {
        found = _sectionPool.Allocate();
        if (found == nullptr) return false;
        found->Init(label, isSplit, _currSection);
        // The first section opened after a Reset becomes the root.
        if (_rootSection == nullptr) _rootSection = found;
    }
    found->OnBegin();
    _currSection = found;
    return true;
}

// Counts every refusal but warns once; Reset does not clear the flag, so a full pool cannot flood
// the log frame after frame.
void DebugProfiler::Refuse() {
    ++_refusedSections;
    if (_hasWarnedFull) return;
    _hasWarnedFull = true;
    engine::Log::Warning(std::string(LOG_TAG) + "BeginSection: Section pool is full, sections are not measured");
}

void DebugProfiler::BeginSection(std::string_view label, std::string_view firstSplitLabel) {
    // Inside a refused section nothing opens, so each end still pairs with its own begin.
    if (_refusedOpen > 0 || !OpenSection(label, false)) {
        ++_refusedOpen;
        Refuse();
        return;
    }
    // A refused split is not added to `_refusedOpen`: its outer section is open, and the one
    // EndSection call belongs to that.
    if (!firstSplitLabel.empty() && !OpenSection(firstSplitLabel, true)) Refuse();
}

// Needs a current section; the callers check for it. The time is taken before the text is made, so
// the dump shows the finished duration.
void DebugProfiler::CloseSection(bool isDumpToConsole) {
    Section* closing = _currSection;
    closing->OnEnd();
    if (isDumpToConsole) {
        std::string text;
        WriteSection(text, *closing, 0);
        std::size_t start = 0;
        // Logs one message per line. WriteSection ends its lines with a line break, so no tail is
        // left over after the loop.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            engine::Log::Info(std::string_view(text).substr(start, end - start));
        }
    }
    _currSection = closing->_parent;
}

void DebugProfiler::EndSection(bool isDumpToConsole) {
    // Refused sections are the innermost ones, so their ends are used up before any real section
    // closes.
    if (_refusedOpen > 0) {
        --_refusedOpen;
        return;
    }
    if (_currSection == nullptr) return;
    // One call closes two levels here. After BeginSection("Frame", "A") and SplitSection("B"), it
    // ends B and then Frame, and A and B remain as children of Frame.
    if (_currSection->_isSplit) {
        CloseSection(false);
        if (_currSection == nullptr) return;
    }
    CloseSection(isDumpToConsole);
}

void DebugProfiler::SplitSection(std::string_view splitLabel) {
    // Works only while a split is current, so a section begun without a first split label ignores
    // this call.
    if (_refusedOpen > 0 || _currSection == nullptr || !_currSection->_isSplit) return;
    CloseSection(false);
    if (!OpenSection(splitLabel, true)) Refuse();
}

void DebugProfiler::SetInt(std::string_view data, int value) {
    if (_currSection != nullptr) _currSection->SetInt(data, value);
}

void DebugProfiler::Increment(std::string_view data) {
    if (_currSection != nullptr) _currSection->Increment(data);
}

void DebugProfiler::FinalizeFrame() {
    if (_currSection == nullptr) return;
    // The root is current only when each begin has met its end. Otherwise the warning is logged
    // and the open sections stay as they are.
    if (_currSection == _rootSection) {
        CloseSection(false);
        return;
    }
    engine::Log::Warning(std::string(LOG_TAG) + "Finalize error");
}

void DebugProfiler::Reset() {
    _sectionPool.FreeAll();
    // These must be cleared before "root" begins: the old pointers lead to freed sections, and a
    // count above zero would make BeginSection refuse it.
    _rootSection = nullptr;
    _currSection = nullptr;
    _refusedOpen = 0;
    BeginSection("root");
}

void DebugProfiler::WriteSection(std::string& out, const Section& section, int depth) const {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // A section still open shows 0.00ms here, or the sum of its earlier passes when accumulated
    // times are shown.
    const float seconds = _isShowAccumulated ? section._durationAcc : section._duration;
    out += indent;
    out += section._label;
    out += ':';
    // Seconds to milliseconds with two decimals: 0.0125 is printed as "12.50ms".
    out += engine::Format::ToString(static_cast<double>(seconds) * 1000.0, "F2");
    out += "ms\n";
    for (const auto& [name, value] : section._intData) {
        out += indent + "  " + name + ":" + engine::Format::ToString(value) + "\n";
    }
    for (const auto& [name, value] : section._floatData) {
        out += indent + "  " + name + ":" + engine::Format::ToString(value) + "\n";
    }
    for (const Section* child = section._firstChild; child != nullptr; child = child->_nextSibling) {
        WriteSection(out, *child, depth + 1);
    }
}

std::string DebugProfiler::Dump() {
    _outputString.clear();
    if (_rootSection != nullptr) WriteSection(_outputString, *_rootSection, 0);
    return _outputString;
}

const engine::GUIStyle& DebugProfiler::DefaultGuiStyle() {
    // Made once: the font size follows the screen height of the first use. A reset drops it,
    // because the white texture it points at goes with the engine's other statics.
    auto& style = DefaultStyleSlot();
    if (!style) {
        style.emplace();
        style->normal.textColor = engine::Color::white();
        style->normal.background = engine::Texture2D::whiteTexture().get();
        style->richText = false;
        // Multiplied before dividing, in whole numbers: a height of 1080 gives 21600 / 1000 = 21.
        style->fontSize = engine::Screen::height() * 20 / 1000;
    }
    return *style;
}

void DebugProfiler::RenderGui(const engine::Rect& rect, const engine::GUIStyle* style) {
    const std::string text = Dump();
    const engine::Color previous = engine::GUI::backgroundColor();
    engine::GUI::backgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    engine::GUI::Box(rect, engine::GUIContent(text), style != nullptr ? *style : DefaultGuiStyle());
    // The background colour is GUI-wide state, so it is put back for whatever draws next.
    engine::GUI::backgroundColor(previous);
}
