#pragma once
// Resumable routines: C++20 coroutines owned by a behaviour and resumed by the engine.
//
//     Routine ScreenGame::ShowLater() {
//         co_await WaitForSeconds(0.5f);
//         co_await NextFrame();
//         Show();
//     }
//     StartCoroutine(ShowLater());
//
// A compiler note: the GCC this project builds with destroys some temporaries of a
// co_await expression twice. Waits built from values that own something (a shared_ptr, a
// lambda capturing one) must be named before they are awaited:
//
//     auto done = Await(request);   // not: co_await Await(request);
//     co_await done;

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;

/// What a suspended routine waits for.
enum class RoutineWaitKind : std::uint8_t {
    None,        ///< Not waiting (running, or not started).
    NextFrame,   ///< The routine pass of the next frame.
    Seconds,     ///< Scaled time reaching `until`.
    Realtime,    ///< Real time since start-up reaching `until`.
    EndOfFrame,  ///< The end-of-frame pass of this frame.
    FixedUpdate, ///< After the next fixed step.
    Until,       ///< A predicate turning true (checked in the routine pass).
    Async,       ///< An asynchronous operation finishing.
    Child,       ///< A nested routine finishing.
};

struct RoutineWait {
    RoutineWait() = default;
    explicit RoutineWait(RoutineWaitKind waitKind) : kind(waitKind) {}

    RoutineWaitKind kind = RoutineWaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;  ///< Kept alive while awaited.
    AsyncOperation* rawOperation = nullptr;     ///< Awaited by reference; the caller keeps it alive.
};

/// Handle to a started routine, for StopCoroutine. Reads as finished once it has ended.
struct Coroutine {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    [[nodiscard]] bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

/// The return type of a routine. Move-only; hand it to StartCoroutine or co_await it.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::uint32_t slot = 0;  ///< Scheduler slot once started.
        std::coroutine_handle<promise_type> pendingChild;  ///< A nested routine to start on suspend.
        bool threw = false;  ///< Ended by an exception, so a routine awaiting it stops too.
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] bool IsValid() const { return static_cast<bool>(_handle); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting routine's owner.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Awaitable that records a wait in the awaiting routine's promise.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) { awaiting.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine pass.
[[nodiscard]] RoutineAwaiter NextFrame();
/// Resumes once `seconds` of scaled time have passed.
[[nodiscard]] RoutineAwaiter WaitForSeconds(float seconds);
/// Resumes once `seconds` of real time have passed, whatever the time scale.
[[nodiscard]] RoutineAwaiter WaitForSecondsRealtime(float seconds);
/// Resumes at the end of this frame, after rendering and the immediate-mode pass.
[[nodiscard]] RoutineAwaiter WaitForEndOfFrame();
/// Resumes after the next fixed step.
[[nodiscard]] RoutineAwaiter WaitForFixedUpdate();
/// Resumes in the first routine pass in which `predicate` returns true.
[[nodiscard]] RoutineAwaiter WaitUntil(std::function<bool()> predicate);
/// Resumes in the first routine pass in which `predicate` returns false.
[[nodiscard]] RoutineAwaiter WaitWhile(std::function<bool()> predicate);
/// Resumes once `operation` has finished; the routine keeps it alive meanwhile.
[[nodiscard]] RoutineAwaiter Await(std::shared_ptr<AsyncOperation> operation);
/// Resumes once `operation` has finished; the caller keeps it alive.
[[nodiscard]] RoutineAwaiter Await(AsyncOperation& operation);

}  // namespace engine
