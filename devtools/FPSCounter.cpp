/*
 * Counts updates until their summed frame time reaches one second, then shows the count and starts
 * over.
 */
#include "devtools/FPSCounter.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"

ISLE_REGISTER_TYPE(FPSCounter, "FPSCounter") { type.Base<engine::Behaviour>().Field("text", &FPSCounter::text); }

void FPSCounter::Update() {
    if (timer >= 1.0f) {
        if (engine::TextLabel* label = text.get()) label->text(std::to_string(framesCount));
        // This frame's time goes into the new second below, so it is counted there.
        framesCount = 1;
        timer = 0.0f;
    } else {
        ++framesCount;
    }
    timer += engine::Time::deltaTime();
}
