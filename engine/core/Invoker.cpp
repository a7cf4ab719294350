#include "engine/core/Invoker.h"

#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Call {
    Ref<Behaviour> owner;
    std::string method;
    float repeatRate;
};

struct Due {
    double at;
    std::uint64_t id;  // also the tie-break: earlier scheduled calls run first
    bool operator>(const Due& o) const { return at != o.at ? at > o.at : id > o.id; }
};

struct InvokerState {
    std::unordered_map<std::uint64_t, Call> calls;  // cancelled calls are erased; their heap entries are skipped
    std::priority_queue<Due, std::vector<Due>, std::greater<>> heap;
    std::uint64_t nextId = 1;
};

InvokerState& S() {
    static InvokerState state;
    return state;
}

const bool s_registered = Statics::Register([] { Invoker::Reset(); });

bool SameOwner(const Call& call, const Behaviour& owner) { return call.owner.get() == &owner; }
}  // namespace

void Invoker::Schedule(Behaviour& owner, std::string_view methodName, float seconds, float repeatRate) {
    InvokerState& s = S();
    const std::uint64_t id = s.nextId++;
    s.calls.emplace(id, Call{Ref<Behaviour>(&owner), std::string(methodName), repeatRate});
    s.heap.push({Time::timeAsDouble() + std::max(0.0f, seconds), id});
}

void Invoker::Cancel(const Behaviour& owner, std::string_view methodName) {
    std::erase_if(S().calls, [&](const auto& item) {
        return SameOwner(item.second, owner) && (methodName.empty() || item.second.method == methodName);
    });
}

bool Invoker::IsInvoking(const Behaviour& owner, std::string_view methodName) {
    for (const auto& [id, call] : S().calls) {
        if (SameOwner(call, owner) && (methodName.empty() || call.method == methodName)) return true;
    }
    return false;
}

namespace {
void MakeCall(Behaviour& owner, const std::string& method) {
    Ref<Behaviour> ref(&owner);
    try {
        if (TypeRegistry::CallMethod(owner, method)) return;
    } catch (const std::exception& e) {
        // Logged and skipped like a throwing callback: the frame and the repeat go on.
        Log::Error(method + " of '" + (ref ? ref->name() : std::string("?")) + "' threw: " + e.what(), ref.get());
        return;
    }
    const TypeInfo* type = owner.GetTypeInfo();
    Log::Error("Trying to Invoke method: " + (type != nullptr ? type->name() : std::string("?")) + "." + method +
                   " couldn't be called.",
               &owner);
}
}  // namespace

void Invoker::RunDue() {
    InvokerState& s = S();
    const double now = Time::timeAsDouble();
    // Calls scheduled by the calls of this pass wait for the next frame, so a method that
    // invokes itself with no delay can't spin here.
    const std::uint64_t firstNewId = s.nextId;
    std::vector<Due> later;
    while (!s.heap.empty() && s.heap.top().at <= now) {
        const Due due = s.heap.top();
        s.heap.pop();
        auto it = s.calls.find(due.id);
        if (it == s.calls.end()) continue;  // cancelled
        if (due.id >= firstNewId) {
            later.push_back(due);
            continue;
        }
        Behaviour* owner = it->second.owner.get();
        if (owner == nullptr) {
            s.calls.erase(it);
            continue;
        }
        const std::string method = it->second.method;
        const float repeatRate = it->second.repeatRate;
        if (repeatRate > 0.0f) {
            // Back in the heap at once: a rate above the frame rate catches up within the frame.
            // A rate too small to move the double on waits for the next frame instead.
            const Due next{due.at + repeatRate, due.id};
            if (next.at > due.at) {
                s.heap.push(next);
            } else {
                later.push_back(next);
            }
        } else {
            s.calls.erase(it);
        }
        MakeCall(*owner, method);
    }
    for (const Due& due : later) s.heap.push(due);
}

std::size_t Invoker::PendingCount() { return S().calls.size(); }

void Invoker::Reset() { S() = InvokerState{}; }

}  // namespace engine
