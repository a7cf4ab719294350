#pragma once
// Something that can take back (destroy) objects of type ObjectT on request; an instance asks
// its destroyer instead of destroying itself.

template <typename ObjectT>
class IObjectDestroyer {
public:
    virtual ~IObjectDestroyer() = default;
    /// Takes `obj` back.
    virtual void DestroyObject(ObjectT obj) = 0;
};
