/*
 * Keeps a fixed table of quality levels and the index of the selected one. SetQualityLevel is the
 * checked way to change that index, and current() relies on it to index the table without a check
 * of its own. The accessors return references into a static table, which stay valid.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {

// The default level ("Medium") draws at full resolution without multisampling, so a run that
// never touches the levels looks as it did before they existed.
const std::vector<QualityLevel>& Levels() {
    // A level's position in this list is its public index, so reordering entries changes what a
    // stored index selects.
    static const std::vector<QualityLevel> levels = {
        {"Very Low", ShadowQuality::Disable, 0.0f, 0, 0.5f, 0},
        {"Low", ShadowQuality::Disable, 0.0f, 0, 0.75f, 1},
        {"Medium", ShadowQuality::HardOnly, 20.0f, 0, 1.0f, 2},
        {"High", ShadowQuality::All, 40.0f, 2, 1.0f, 4},
        {"Very High", ShadowQuality::All, 70.0f, 4, 1.0f, 4},
        {"Ultra", ShadowQuality::All, 150.0f, 8, 1.0f, 4},
    };
    return levels;
}

int& Current() {
    static int current = QualitySettings::kDefaultLevel;
    return current;
}

// The constant exists only so that the reset callback is registered during static initialisation.
const bool s_registered = Statics::Register([] { Current() = QualitySettings::kDefaultLevel; });

}  // namespace

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> result;
    for (const QualityLevel& l : Levels()) result.push_back(l.name);
    return result;
}

int QualitySettings::levelCount() { return static_cast<int>(Levels().size()); }

int QualitySettings::GetQualityLevel() { return Current(); }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    // A bad index is logged and the previous level stays selected.
    if (index < 0 || index >= levelCount()) {
        Log::Error(std::string(LOG_TAG) + "SetQualityLevel: No level " + std::to_string(index) + "; there are " +
                   std::to_string(levelCount()));
        return;
    }
    Current() = index;
}

const QualityLevel& QualitySettings::current() { return Levels()[static_cast<std::size_t>(Current())]; }

const QualityLevel& QualitySettings::level(int index) {
    // Unlike SetQualityLevel, this falls back to the current level without logging.
    if (index < 0 || index >= levelCount()) return current();
    return Levels()[static_cast<std::size_t>(index)];
}

}  // namespace engine
