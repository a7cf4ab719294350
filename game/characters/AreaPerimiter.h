#pragma once
// A trigger volume around an area of the club (dance floor, VIP, bar). A guest takes the type
// of the last perimeter it entered and drops back to Default when it leaves that one.

#include "engine/core/Behaviour.h"
#include "game/characters/DatingAI.h"

class AreaPerimiter : public engine::Behaviour {
public:
    /// The area this volume marks (scene data).
    DatingAI::AreaType _areaType = DatingAI::AreaType::Default;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
