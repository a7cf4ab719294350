#include "engine/core/Invoker.h"

#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Statics.h"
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

void Invoker::RunDue() {
    InvokerState& s = S();
    const double now = Time::timeAsDouble();
    std::vector<Due> repeats;
    while (!s.heap.empty() && s.heap.top().at <= now) {
        const Due due = s.heap.top();
        s.heap.pop();
        auto it = s.calls.find(due.id);
        if (it == s.calls.end()) continue;  // cancelled
        Behaviour* owner = it->second.owner.get();
        if (owner == nullptr) {
            s.calls.erase(it);
            continue;
        }
        const std::string method = it->second.method;
        const float repeatRate = it->second.repeatRate;
        if (repeatRate > 0.0f) {
            repeats.push_back({due.at + repeatRate, due.id});
        } else {
            s.calls.erase(it);
        }
        const TypeInfo* type = owner->GetTypeInfo();
        if (!TypeRegistry::CallMethod(*owner, method)) {
            Log::Error("Trying to Invoke method: " + (type != nullptr ? type->name() : std::string("?")) + "." +
                           method + " couldn't be called.",
                       owner);
        }
    }
    // Repeats go back after the loop so a zero-length wait can't spin within one frame.
    for (const Due& due : repeats) {
        if (s.calls.count(due.id) != 0) s.heap.push(due);
    }
}

std::size_t Invoker::PendingCount() { return S().calls.size(); }

void Invoker::Reset() { S() = InvokerState{}; }

}  // namespace engine
