/*
 * Cycles through the listed objects with a coroutine that each enable starts and that has no end
 * of its own.
 */
#include "game/world/GameObjectSequence.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

ISLE_REGISTER_TYPE(GameObjectSequence, "GameObjectSequence") {
    type.Base<engine::Behaviour>()
        .Field("_gameObjects", &GameObjectSequence::_gameObjects)
        .Field("_delay", &GameObjectSequence::_delay);
}

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool value) {
    if (engine::SceneObject* target = object.get()) target->SetActive(value);
}

}  // namespace

// Disabling stops the routine (the engine does that), so every enable starts from the first.
void GameObjectSequence::OnEnable() {
    // An empty list has no first object to show, and the wrap-around in Run would divide by zero.
    if (_gameObjects.empty()) {
        engine::Log::Error("GameObjectSequence on \"" + sceneObject().name() + "\" lists no objects");
        return;
    }
    StartCoroutine(Run());
}

engine::Routine GameObjectSequence::Run() {
    // A run stopped during its wait leaves its object showing, so a new run hides them all first.
    for (const auto& object : _gameObjects) Show(object, false);
    std::size_t index = 0;
    for (;;) {
        Show(_gameObjects[index], true);
        engine::RoutineAwaiter wait = engine::WaitForSeconds(_delay);
        co_await wait;
        engine::RoutineAwaiter endOfFrame = engine::WaitForEndOfFrame();
        co_await endOfFrame;
        Show(_gameObjects[index], false);
        // Wraps to the start: three objects show as 0, 1, 2, 0.
        index = (index + 1) % _gameObjects.size();
    }
}
