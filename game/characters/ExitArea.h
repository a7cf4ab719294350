#pragma once
// Marks the club's exit in scene data; it has no behaviour of its own.

#include "engine/core/Behaviour.h"

class ExitArea : public engine::Behaviour {};
