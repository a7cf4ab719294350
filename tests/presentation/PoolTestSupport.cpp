/*
 * Registers PoolProbe with reflection as a Behaviour, together with the fields that hold its
 * label, value and buddy.
 */
#include "tests/presentation/PoolTestSupport.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(pooltest::PoolProbe, "Tests.PoolProbe") {
    type.Base<engine::Behaviour>()
        .Field("_label", &pooltest::PoolProbe::_label)
        .Field("_value", &pooltest::PoolProbe::_value)
        .Field("_buddy", &pooltest::PoolProbe::_buddy);
}
