#pragma once
// Marks the tail object of a demon guest's model; the guest finds it among its children.

#include "engine/core/Behaviour.h"

class Tail : public engine::Behaviour {};
