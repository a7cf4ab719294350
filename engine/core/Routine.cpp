/*
 * Runs coroutines cooperatively for the behaviours that own them. Start gives a routine's frame a
 * slot and Resume runs it to its next suspension, where the wait left in its promise tells File
 * which list or timer queue it belongs in. The frame, fixed and end-of-frame passes take entries
 * out again and resume them. All of this shares one scheduler state, in which a slot index paired
 * with a generation tells a live routine from an earlier user of the slot. A nested routine has a
 * slot of its own and hands control back to its parent through Finish.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <queue>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

// [SECTION] Routine object ---------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    // Resume reads this after the body has ended. A routine that threw also looks done, and this
    // flag keeps Finish from taking that for a normal return.
    threw = true;
    try {
        // Rethrows the exception being handled to learn whether it carries a message; the handlers
        // below catch it again.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine threw and was stopped: ") + e.what());
    } catch (...) {
        Log::Error("A routine threw and was stopped");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far would leak if it were just overwritten. Without the self-check
        // above, moving a routine into itself would destroy the frame it is meant to keep.
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // Concerns routines that were never started or awaited. Start and await_suspend take the
    // handle out with Release, and Free destroys the frame later.
    if (_handle) _handle.destroy();
}

// [SECTION] Waits ------------------------------------------------------------------------

RoutineAwaiter NextFrame() { return {RoutineWait(RoutineWaitKind::NextFrame)}; }

// The deadline is fixed when the wait is made: at time 10.0 a wait of 0.5 is due at 10.5. Zero or
// less is due at once, yet RunFramePass holds it back until a later frame than the one it was
// filed in.
RoutineAwaiter WaitForSeconds(float seconds) {
    RoutineWait wait(RoutineWaitKind::Seconds);
    wait.until = Time::timeAsDouble() + seconds;
    return {std::move(wait)};
}

RoutineAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait wait(RoutineWaitKind::Realtime);
    wait.until = Time::realtimeSinceStartupAsDouble() + seconds;
    return {std::move(wait)};
}

RoutineAwaiter WaitForEndOfFrame() { return {RoutineWait(RoutineWaitKind::EndOfFrame)}; }
RoutineAwaiter WaitForFixedUpdate() { return {RoutineWait(RoutineWaitKind::FixedUpdate)}; }

// Poll calls the predicate in each frame pass until it gives true. An empty function never counts
// as ready, so the routine waits until it is stopped.
RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait wait(RoutineWaitKind::Until);
    wait.predicate = std::move(predicate);
    return {std::move(wait)};
}

// An empty p isn't noticed as empty by Poll, since the lambda around it is callable. Calling it
// throws std::bad_function_call, which Poll logs before stopping the routine.
RoutineAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

// Shares ownership, so the operation lives at least as long as the wait. A null pointer counts as
// done at the next poll.
RoutineAwaiter Await(std::shared_ptr<AsyncOperation> operation) {
    RoutineWait wait(RoutineWaitKind::Async);
    wait.operation = std::move(operation);
    return {std::move(wait)};
}

// Keeps just the address: the operation must stay alive until the routine has moved on or been
// stopped.
RoutineAwaiter Await(AsyncOperation& operation) {
    RoutineWait wait(RoutineWaitKind::Async);
    wait.rawOperation = &operation;
    return {std::move(wait)};
}

// [SECTION] Scheduler --------------------------------------------------------------------

namespace {
struct Slot {
    Routine::Handle handle;
    Behaviour* owner = nullptr;       // valid while the slot lives: owners stop their routines on teardown
    // Free raises this, which makes old references stale: once slot 3 of generation 1 is freed, an
    // Entry {3, 1} no longer matches, even when a new routine occupies slot 3.
    std::uint32_t generation = 1;
    std::uint32_t parent = 0;         // slot waiting for this one, 0 for none
    std::uint32_t parentGeneration = 0;
    std::uint32_t child = 0;          // nested routine this one waits for, 0 for none
    std::uint32_t childGeneration = 0;
    int filedFrame = 0;
    bool live = false;
    // Set while the routine's body or its wait predicate executes. Its frame must not be destroyed
    // then, so Stop sets stopRequested instead.
    bool running = false;
    bool stopRequested = false;
};

// Stopping a routine leaves its entries where they are; a later pass drops them when Matches
// fails.
struct Entry {
    std::uint32_t slot;
    std::uint32_t generation;
};

// std::priority_queue keeps its largest element on top, so ordering by greater brings the earliest
// deadline there.
struct TimedEntry {
    double until;
    std::uint32_t slot;
    std::uint32_t generation;
    bool operator>(const TimedEntry& o) const { return until > o.until; }
};

using TimedQueue = std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>>;

struct SchedulerState {
    std::vector<Slot> slots{1};  // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    std::vector<Entry> nextFrame, nextFrameSwap;
    std::vector<Entry> endOfFrame, endOfFrameSwap;
    std::vector<Entry> fixed, fixedSwap;
    std::vector<Entry> polled, polledSwap;  // predicates and operations
    TimedQueue scaled;
    TimedQueue realtime;
    // Counts live slots, not executing ones: a routine waiting for one nested routine makes 2.
    std::size_t running = 0;
};

SchedulerState& S() {
    // Never destroyed: behaviours freed during static destruction at exit still stop routines.
    static SchedulerState& state = *new SchedulerState;
    return state;
}

const bool s_registered = Statics::Register([] { RoutineScheduler::Reset(); });

// Stricter than IsLive: a routine that is executing must not be resumed again, because resuming a
// coroutine that isn't suspended is undefined behaviour.
bool Matches(const Entry& e) {
    const Slot& slot = S().slots[e.slot];
    return slot.live && slot.generation == e.generation && !slot.running;
}

bool IsLive(std::uint32_t index, std::uint32_t generation) {
    const Slot& slot = S().slots[index];
    return slot.live && slot.generation == generation;
}
}  // namespace

bool Coroutine::IsRunning() const { return RoutineScheduler::IsRunning(*this); }

void Routine::await_suspend(Handle awaiting) {
    // Only leaves the child for File to pick up. Control goes back to Resume, and the child starts
    // from there once the parent is suspended.
    awaiting.promise().wait = RoutineWait(RoutineWaitKind::Child);
    awaiting.promise().pendingChild = Release();
}

// Needs a non-null owner. A reused slot keeps the generation Free gave it. Growing the table moves
// the slots, so a Slot reference taken before this call must not be used after it.
std::uint32_t RoutineScheduler::Allocate(Behaviour* owner, Routine::Handle handle) {
    SchedulerState& s = S();
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.parent = 0;
    slot.parentGeneration = 0;
    slot.child = 0;
    slot.childGeneration = 0;
    slot.live = true;
    slot.running = false;
    slot.stopRequested = false;
    handle.promise().slot = index;
    owner->_routines.push_back(index);
    ++s.running;
    return index;
}

Coroutine RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    const std::uint32_t index = Allocate(&owner, routine.Release());
    // Read before Resume, because the routine may end before its first wait. Its slot is then
    // already freed, and the handle simply reports that it isn't running.
    const Coroutine handle{index, S().slots[index].generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    SchedulerState& s = S();
    // A loop, not recursion: a nested routine that ends at once hands straight back to its
    // parent, and a routine awaiting many of those in a row must not grow the stack.
    while (index != 0) {
        {
            Slot& slot = s.slots[index];
            slot.running = true;
            // Clears the previous wait along with its predicate or operation. A suspension that
            // sets no new wait is filed for the next frame.
            slot.handle.promise().wait = RoutineWait{};
            slot.handle.resume();
        }
        Slot& slot = s.slots[index];  // the slot table may have grown while the routine ran
        slot.running = false;
        // A stop request outweighs a normal end: Finish then gets false and the parent is stopped,
        // not resumed.
        if (slot.stopRequested || slot.handle.done()) {
            index = Finish(index, !slot.stopRequested && !slot.handle.promise().threw);
        } else {
            index = File(index);
        }
    }
}

std::uint32_t RoutineScheduler::Finish(std::uint32_t index, bool returned) {
    SchedulerState& s = S();
    // Copied before Free, which can run destructors that start routines and so reuse this slot.
    const std::uint32_t parent = s.slots[index].parent;
    const std::uint32_t parentGeneration = s.slots[index].parentGeneration;
    Free(index);
    if (parent == 0 || !IsLive(parent, parentGeneration)) return 0;
    s.slots[parent].child = 0;
    // A parent carries on at once, as if the call had returned; a child that threw or was
    // stopped takes its parent with it.
    if (returned) return parent;
    Stop({parent, parentGeneration}, nullptr);
    return 0;
}

// Returns the slot to run next, or 0 to leave the loop in Resume. Only a nested routine gives a
// slot: if 1 awaits 2, Resume goes on with 2 and, when that returns, with 1 again in the same
// call.
std::uint32_t RoutineScheduler::File(std::uint32_t index) {
    SchedulerState& s = S();
    Slot& slot = s.slots[index];
    RoutineWait& wait = slot.handle.promise().wait;
    slot.filedFrame = Time::frameCount();
    const Entry entry{index, slot.generation};
    switch (wait.kind) {
        case RoutineWaitKind::None:
        case RoutineWaitKind::NextFrame: s.nextFrame.push_back(entry); break;
        case RoutineWaitKind::Seconds: s.scaled.push({wait.until, index, slot.generation}); break;
        case RoutineWaitKind::Realtime: s.realtime.push({wait.until, index, slot.generation}); break;
        case RoutineWaitKind::EndOfFrame: s.endOfFrame.push_back(entry); break;
        case RoutineWaitKind::FixedUpdate: s.fixed.push_back(entry); break;
        case RoutineWaitKind::Until:
        case RoutineWaitKind::Async: s.polled.push_back(entry); break;
        case RoutineWaitKind::Child: {
            Routine::Handle child = slot.handle.promise().pendingChild;
            slot.handle.promise().pendingChild = nullptr;
            if (!child) {
                s.nextFrame.push_back(entry);
                break;
            }
            // The owner is set here, since it is cleared only together with a stop request, and
            // Resume doesn't file a routine with one. The child shares it, so StopAll reaches
            // both. The lines below index the table afresh because this call may have moved it.
            const std::uint32_t childIndex = Allocate(slot.owner, child);
            s.slots[childIndex].parent = index;
            s.slots[childIndex].parentGeneration = s.slots[index].generation;
            s.slots[index].child = childIndex;
            s.slots[index].childGeneration = s.slots[childIndex].generation;
            return childIndex;
        }
    }
    return 0;
}

void RoutineScheduler::Free(std::uint32_t index) {
    SchedulerState& s = S();
    Slot& slot = s.slots[index];
    if (!slot.live) return;
    if (slot.owner != nullptr) std::erase(slot.owner->_routines, index);
    Routine::Handle handle = slot.handle;
    // Copied out with the handle because the slot goes back to the free list before the child and
    // the frame are destroyed, and either may run code that reuses it.
    const Coroutine child{slot.child, slot.childGeneration};
    slot.handle = nullptr;
    slot.live = false;
    slot.owner = nullptr;
    slot.child = 0;
    ++slot.generation;
    s.freeSlots.push_back(index);
    --s.running;
    // A nested routine is part of its parent's call: it stops with it.
    if (child.index != 0) Stop(child, nullptr);
    // Stopped after awaiting a nested routine that never got a slot: that frame is ours.
    if (Routine::Handle orphan = handle.promise().pendingChild) orphan.destroy();
    handle.destroy();  // last: destroying the frame may release objects that stop routines
}

// A stale or zero handle is ignored. A non-null owner limits the call to that behaviour's
// routines; null skips the test.
void RoutineScheduler::Stop(Coroutine coroutine, const Behaviour* owner) {
    SchedulerState& s = S();
    if (coroutine.index == 0 || coroutine.index >= s.slots.size()) return;
    Slot& slot = s.slots[coroutine.index];
    if (!slot.live || slot.generation != coroutine.generation) return;
    if (owner != nullptr && slot.owner != owner) return;
    if (slot.running) {
        // Freed when it next suspends. It lets go of its owner now: stopping because the
        // owner is being destroyed, the routine must not reach back into it afterwards.
        slot.stopRequested = true;
        if (slot.owner != nullptr) std::erase(slot.owner->_routines, coroutine.index);
        slot.owner = nullptr;
        return;
    }
    Free(coroutine.index);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    // A copy, since Stop erases from the owner's list. An index already freed along with its
    // parent is no longer live and is passed over.
    std::vector<std::uint32_t> ids = owner._routines;
    for (std::uint32_t index : ids) Stop({index, S().slots[index].generation}, &owner);
}

bool RoutineScheduler::IsRunning(Coroutine coroutine) {
    const SchedulerState& s = S();
    if (coroutine.index == 0 || coroutine.index >= s.slots.size()) return false;
    const Slot& slot = s.slots[coroutine.index];
    // True for a waiting routine too; this is not the running flag of the slot.
    return slot.live && slot.generation == coroutine.generation;
}

namespace {
// Resumes the entries of `list` that were filed before this frame (or any, when `anyFrame`);
// the rest wait for the next pass.
template <typename Resumer>
void RunList(std::vector<Entry>& list, std::vector<Entry>& swap, bool anyFrame, Resumer&& resume) {
    // Routines resumed below file themselves into the emptied list while the loop walks the other
    // vector, so the loop isn't disturbed and new entries wait for the next pass.
    swap.clear();
    std::swap(list, swap);
    const int frame = Time::frameCount();
    for (const Entry& e : swap) {
        if (!Matches(e)) continue;
        // A routine that began its wait in frame 12 before this pass is put back here and resumes
        // in frame 13.
        if (!anyFrame && S().slots[e.slot].filedFrame >= frame) {
            list.push_back(e);
            continue;
        }
        resume(e);
    }
}
}  // namespace

void RoutineScheduler::RunFramePass() {
    SchedulerState& s = S();
    // The order matters: a routine resumed here that now waits on a predicate is polled later in
    // this same pass, while a new timed wait is held back by its filedFrame.
    RunList(s.nextFrame, s.nextFrameSwap, false, [](const Entry& e) { Resume(e.slot); });

    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    std::vector<TimedEntry> deferred;
    while (!s.scaled.empty() && s.scaled.top().until <= now) {
        const TimedEntry t = s.scaled.top();
        s.scaled.pop();
        if (!Matches({t.slot, t.generation})) continue;
        if (s.slots[t.slot].filedFrame >= frame) {
            // Set aside until the loop ends. Pushed back at once it would return to the top, still
            // due, and the loop would never finish.
            deferred.push_back(t);
            continue;
        }
        Resume(t.slot);
    }
    for (const auto& t : deferred) s.scaled.push(t);
    deferred.clear();

    const double real = Time::realtimeSinceStartupAsDouble();
    while (!s.realtime.empty() && s.realtime.top().until <= real) {
        const TimedEntry t = s.realtime.top();
        s.realtime.pop();
        if (!Matches({t.slot, t.generation})) continue;
        if (s.slots[t.slot].filedFrame >= frame) {
            deferred.push_back(t);
            continue;
        }
        Resume(t.slot);
    }
    for (const auto& t : deferred) s.realtime.push(t);

    RunList(s.polled, s.polledSwap, true, [&s](const Entry& e) {
        bool ready = false;
        // False means Poll has already freed the routine, so its entry is dropped.
        if (!Poll(e.slot, ready)) return;
        if (ready) {
            Resume(e.slot);
        } else {
            s.polled.push_back(e);
        }
    });
}

bool RoutineScheduler::Poll(std::uint32_t index, bool& ready) {
    SchedulerState& s = S();
    // The routine counts as running meanwhile, so a predicate that stops it (or destroys its
    // owner) doesn't free the frame that holds the predicate.
    s.slots[index].running = true;
    bool threw = false;
    try {
        // The wait lives in the coroutine frame and not in the slot, so this reference holds even
        // if the predicate starts routines and the slot table grows.
        const RoutineWait& wait = s.slots[index].handle.promise().wait;
        if (wait.kind == RoutineWaitKind::Until) {
            ready = wait.predicate && wait.predicate();
        } else {
            const AsyncOperation* op = wait.operation ? wait.operation.get() : wait.rawOperation;
            ready = op == nullptr || op->isDone();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine threw and was stopped: ") + e.what());
        threw = true;
    } catch (...) {
        Log::Error("A routine threw and was stopped");
        threw = true;
    }
    Slot& slot = s.slots[index];
    slot.running = false;
    // A stop requested during the predicate wins over its result.
    if (!threw && !slot.stopRequested) return true;
    Finish(index, false);
    return false;
}

// Takes entries of any frame, so with several fixed passes in one frame a routine can advance once
// in each.
void RoutineScheduler::RunFixedPass() {
    SchedulerState& s = S();
    RunList(s.fixed, s.fixedSwap, true, [](const Entry& e) { Resume(e.slot); });
}

// A routine that waits for the end of the frame again while this runs resumes at the next call.
void RoutineScheduler::RunEndOfFramePass() {
    SchedulerState& s = S();
    RunList(s.endOfFrame, s.endOfFrameSwap, true, [](const Entry& e) { Resume(e.slot); });
}

std::size_t RoutineScheduler::RunningCount() { return S().running; }

void RoutineScheduler::Reset() {
    SchedulerState& s = S();
    for (std::uint32_t i = 1; i < s.slots.size(); ++i) {
        if (s.slots[i].live) Free(i);
    }
    // Drops leftover entries and timers too. The state is assigned in place, so references from
    // S() stay valid.
    s = SchedulerState{};
}

}  // namespace engine
