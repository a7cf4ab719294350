#pragma once
// One on/off value decided from prioritised requests of several parties. The value itself
// lives elsewhere: it is read and written through the two callbacks given at construction,
// and written only when the decided value differs from the current one.

#include <climits>
#include <functional>
#include <list>
#include <string>

class BooleanStateRequests {
public:
    static constexpr const char* LOG_TAG = "[BooleanStateRequests] ";
    static constexpr int DEFAULT_PRIORITY = 0;

    /// Flags naming the fields that must match for two requests to count as the same.
    /// `NULL_` is the "unset" member; the trailing underscore dodges the C macro NULL.
    enum class ERequestField : int {
        NULL_ = 0,
        SOURCE = 1,
        PRIORITY = 2,
        STATE = 4,
        DEFAULT_ID_FIELDS = 1,
    };

    /// One filed request. `_source` is the requesting party's identity (never null).
    struct Request {
        Request(const void* source, int priority, bool state)
            : _source(source), _priority(priority), _state(state) {}
        const void* _source;
        int _priority;
        bool _state;
    };

    /// A named token for a party without an object of its own to file requests with.
    class Context {
    public:
        Context() : _name("Anon") {}
        explicit Context(std::string name) : _name(std::move(name)) {}
        /// The text form of a context is its name.
        [[nodiscard]] const std::string& ToString() const { return _name; }
        std::string _name;
    };

    /// Writes the value.
    using DSetState = std::function<void(bool)>;
    /// Reads the current value.
    using DGetState = std::function<bool()>;
    /// Visits one standing request: (source, priority, state).
    using ForEachCallback = std::function<void(const void* source, int priority, bool state)>;

    /// Starts with no requests and brings the value to `defaultState` at once if it differs.
    BooleanStateRequests(DSetState setState, DGetState getState, bool defaultState,
                         ERequestField requestIdFields = ERequestField::SOURCE);
    virtual ~BooleanStateRequests() = default;

    /// `wantRequest` true files (or updates) the request of `source`; false withdraws it.
    void RequestState(bool wantRequest, const void* source, int priority, bool wantState);
    /// Stores the value used when no request stands, then re-decides.
    void SetDefaultState(bool defaultState);
    /// Drops every request, then re-decides.
    void Clear();
    /// Calls `callback` for each standing request in arrival order; the callback may
    /// withdraw requests. Nothing happens for an empty callback.
    void ForEachStateRequest(const ForEachCallback& callback) const;

protected:
    /// Settles disagreement at the winning `priority`; the base answer is the default state.
    virtual bool ResolveConflict(int priority);

private:
    void Add(const void* source, int priority, bool state);
    void Remove(const void* source, int priority, bool state);
    std::list<Request>::iterator Find(const void* source, int priority, bool state);
    [[nodiscard]] bool Matches(const Request& request, const void* source, int priority,
                               bool state) const;
    bool Decide();
    void Refresh();

    DSetState _setState;
    DGetState _getState;
    bool _defaultState;
    ERequestField _requestIdFields;
    std::list<Request> _requests;  // in order of arrival
};

/// Combines request fields, as in `SOURCE | PRIORITY`.
constexpr BooleanStateRequests::ERequestField operator|(BooleanStateRequests::ERequestField a,
                                                        BooleanStateRequests::ERequestField b) {
    return static_cast<BooleanStateRequests::ERequestField>(static_cast<int>(a) |
                                                            static_cast<int>(b));
}
