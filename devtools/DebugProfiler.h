#pragma once
// A small hierarchical frame timer: code opens and closes labelled sections, which nest,
// repeat under one label (adding up), split into consecutive parts and carry integer
// counters. Sections come from a fixed pool made at construction, so a frame of sections
// allocates nothing. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "framework/ObjectPool.h"

namespace engine {
class GUIStyle;
}

class DebugProfiler {
public:
    static constexpr const char* LOG_TAG = "[DebugProfiler] ";

    /// One node of the section tree.
    class Section {
    public:
        /// Sets the section up for `label` under `parent` (appended as its last child).
        void Init(std::string_view label, bool isSplit, Section* parent);
        /// Starts a run now; clears the counters.
        void OnBegin();
        /// Ends the run: duration and accumulated time grow.
        void OnEnd();
        void SetInt(std::string_view data, int value);
        /// Sets the counter to 1 when absent, else adds 1.
        void Increment(std::string_view data);
        /// Appends `child` as the last child, making this its parent.
        void _nextChild(Section* child);
        /// Labels from the root down, joined by "/".
        [[nodiscard]] std::string _fullLabel() const;

        std::string _label;
        bool _isSplit = false;
        double _startTime = 0.0;     ///< [Units: s] real time when the last run began.
        float _duration = 0.0f;      ///< [Units: s] last completed run; 0 while a run is open.
        std::vector<std::pair<std::string, int>> _intData;    ///< In the order first set.
        std::vector<std::pair<std::string, float>> _floatData;
        float _durationAcc = 0.0f;   ///< [Units: s] sum of all runs since set-up.
        int _numIters = 0;
        Section* _parent = nullptr;
        Section* _firstChild = nullptr;
        Section* _nextSibling = nullptr;
    };

    /// A profiler with a pool of `maxSections` sections. [Limit: >= 0] [Usual: 128]
    explicit DebugProfiler(int maxSections);

    [[nodiscard]] bool IsShowAccumulated() const { return _isShowAccumulated; }
    void IsShowAccumulated(bool value) { _isShowAccumulated = value; }

    /// Opens `label` inside the open section, reusing a child of that label; with
    /// `firstSplitLabel`, also opens that as the first split part inside it.
    void BeginSection(std::string_view label, std::string_view firstSplitLabel = {});
    /// Closes the open section (a split part first, then the section holding it).
    void EndSection(bool isDumpToConsole = false);
    /// Ends the open split part and opens `splitLabel` beside it; nothing for a plain section.
    void SplitSection(std::string_view splitLabel);
    void SetInt(std::string_view data, int value);
    void Increment(std::string_view data);
    /// Closes the root when it is the open section; warns when an inner one is still open.
    void FinalizeFrame();
    /// Returns every section to the pool and opens "root".
    void Reset();
    /// The tree as indented lines: "  physics:1.25ms".
    [[nodiscard]] std::string Dump();
    /// Draws the dump as a box over `rect` on a half-black background.
    void RenderGui(const engine::Rect& rect, const engine::GUIStyle* style = nullptr);

    [[nodiscard]] Section* _pCurrSection() const { return _currSection; }
    [[nodiscard]] Section* _pRootSection() const { return _rootSection; }
    /// Sections refused since construction because the pool was empty.
    [[nodiscard]] int _pRefusedSections() const { return _refusedSections; }

    /// White text on the plain white texture, 2% of the screen height, rich text off.
    [[nodiscard]] static const engine::GUIStyle& DefaultGuiStyle();

private:
    bool OpenSection(std::string_view label, bool isSplit);
    void CloseSection(bool isDumpToConsole);
    void Refuse();
    void WriteSection(std::string& out, const Section& section, int depth) const;

    bool _isShowAccumulated = true;
    Section* _rootSection = nullptr;
    Section* _currSection = nullptr;
    std::vector<std::unique_ptr<Section>> _storage;
    TavikEngine::ObjectPool<Section*> _sectionPool;
    std::string _outputString;
    // Begin calls refused and not yet ended: their ends must not close the sections around them.
    int _refusedOpen = 0;
    int _refusedSections = 0;
    bool _hasWarnedFull = false;
};
