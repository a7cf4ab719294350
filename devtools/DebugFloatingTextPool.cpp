/*
 * Supplies the pool with the template its text instances are made from, found by name.
 */
#include "devtools/DebugFloatingTextPool.h"

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

ISLE_REGISTER_TYPE(DebugFloatingTextPool, "DebugFloatingTextPool") { type.Base<TavikEngine::PrefabPool>(); }

engine::Template* DebugFloatingTextPool::_pPrefab() const { return engine::Resources::LoadTemplate(PREFAB_NAME); }
