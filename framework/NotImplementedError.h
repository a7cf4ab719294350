#pragma once
// Raised by an operation that a type declares but does not support in its current form
// (writing through a read-only view, counting a value that holds no collection).

#include <stdexcept>

namespace TavikEngine {

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace TavikEngine
