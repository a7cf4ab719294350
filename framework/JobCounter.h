#pragma once
// Counts outstanding asynchronous pieces of work and tells its owner when the first one
// begins and when the last one ends, with one-shot callbacks for the next time that
// everything has ended.

#include <functional>
#include <vector>

namespace TavikEngine {

class JobCounter {
public:
    using Callback = std::function<void()>;

    /// `onBegin` runs when the count leaves 0; `onEnd` every time it returns to 0.
    JobCounter(Callback onBegin, Callback onEnd);
    explicit JobCounter(Callback onEnd);

    /// One more outstanding job; `onEnd` (optional) runs once when this busy period ends.
    void BeginJob(Callback onEnd = nullptr);
    /// One job fewer; ignored when nothing is outstanding.
    void EndJob();
    /// Whether any job is outstanding.
    [[nodiscard]] bool _pHasJobs() const { return _count > 0; }

private:
    int _count = 0;  // never below 0
    Callback _onBegin;
    Callback _onEnd;
    std::vector<Callback> _onNextEnd;  // collected since the count last left 0
};

}  // namespace TavikEngine
