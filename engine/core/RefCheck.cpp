/*
 * Turns a failed Ref dereference into a readable message, then aborts or throws. Fail reads the
 * shared mode at each call, so a switch applies from the next failure.
 */
#include "engine/core/RefCheck.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
constexpr RefCheck::Mode BuildMode() {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
    return RefCheck::Mode::Stop;
#else
    return RefCheck::Mode::LogThrow;
#endif
}

// The local static is set on first use, so a call during another file's static initialisation
// still finds a valid mode.
RefCheck::Mode& CurrentMode() {
    static RefCheck::Mode mode = BuildMode();
    return mode;
}
const bool s_registered = Statics::Register([] { CurrentMode() = BuildMode(); });

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

RefCheck::Mode RefCheck::mode() { return CurrentMode(); }
void RefCheck::mode(Mode value) { CurrentMode() = value; }

std::string RefCheck::Message(const std::type_info& type, ObjectHandle handle) {
    const std::string what = "Ref<" + Demangled(type) + ">";
    // A Ref keeps its handle after the target dies, so a non-zero index means it once held an
    // object.
    if (handle.index == 0) return what + " was dereferenced but holds no object";
    return what + " was dereferenced but its object has been destroyed";
}

void RefCheck::Fail(const std::type_info& type, ObjectHandle handle) {
    const std::string message = Message(type, handle);
    if (CurrentMode() == Mode::Stop) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
        std::abort();
    }
    Log::Error(message);
    throw MissingReferenceError(message);
}

}  // namespace engine
