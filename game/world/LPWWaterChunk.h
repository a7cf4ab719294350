#pragma once
// Marks a water tile in scene data; it has no behaviour of its own.

#include "engine/core/Behaviour.h"

class LPWWaterChunk : public engine::Behaviour {};
