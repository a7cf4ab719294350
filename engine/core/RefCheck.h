#pragma once
// What happens when code reads through a Ref whose target is gone: debug and sanitizer builds
// stop at once with a message naming the type, release builds log the same message and throw
// MissingReferenceError, which the frame's guarded callbacks log and skip. Either way the null
// pointer is never dereferenced.

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

/// Thrown (release form) when a Ref to a destroyed or never-set object is dereferenced.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class RefCheck {
public:
    enum class Mode {
        Stop,      ///< print the message and abort (debug and sanitizer builds)
        LogThrow,  ///< log an error and throw MissingReferenceError (release builds)
    };

    /// The mode of this build; tests may switch it (reset with the engine's statics).
    [[nodiscard]] static Mode mode();
    static void mode(Mode value);

    /// The message for a dereference of a Ref<`type`> holding `handle`.
    [[nodiscard]] static std::string Message(const std::type_info& type, ObjectHandle handle);

    /// Reports a dereference of a dead Ref<`type`>; never returns normally.
    [[noreturn]] static void Fail(const std::type_info& type, ObjectHandle handle);
};

}  // namespace engine
