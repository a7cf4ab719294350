#pragma once
// Anything a request queue can run: it is started once and reports once when it has ended.

#include <functional>
#include <string>

#include "engine/core/Event.h"

class IWebRequest {
public:
    virtual ~IWebRequest() = default;

    /// Starts the request.
    virtual void Send() = 0;
    /// Subscribes `callback` to run once the request has ended, whether it succeeded or failed.
    virtual engine::EventToken _pOnResultAdd(std::function<void()> callback) = 0;
    /// Removes a subscription made with _pOnResultAdd.
    virtual void _pOnResultRemove(engine::EventToken token) = 0;
    /// The request's text form, used as the name of its queue entry.
    [[nodiscard]] virtual std::string ToString() const = 0;
};
