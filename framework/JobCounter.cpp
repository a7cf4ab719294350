#include "framework/JobCounter.h"

#include <utility>

namespace TavikEngine {

JobCounter::JobCounter(Callback onBegin, Callback onEnd)
    : _onBegin(std::move(onBegin)), _onEnd(std::move(onEnd)) {}

JobCounter::JobCounter(Callback onEnd) : _onEnd(std::move(onEnd)) {}

void JobCounter::BeginJob(Callback onEnd) {
    if (_count == 0) {
        _onNextEnd.clear();  // leftovers of an earlier busy period are dropped
        if (_onBegin) _onBegin();
    }
    if (onEnd) _onNextEnd.push_back(std::move(onEnd));
    ++_count;
}

void JobCounter::EndJob() {
    if (_count <= 0) return;
    if (--_count > 0) return;
    // Taken before the calls, so a job begun from a callback opens a fresh busy period.
    std::vector<Callback> taken = std::exchange(_onNextEnd, {});
    for (const Callback& callback : taken) callback();
    if (_onEnd) _onEnd();
}

}  // namespace TavikEngine
