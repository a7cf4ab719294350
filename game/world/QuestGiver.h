#pragma once
// The character in the hub that hands out one quest line. Its attention zone shows the current
// request in its speech bubble; its interaction zone offers the sell panel whenever a hand-in
// would take something. Hand-ins pay a coin burst; a completed quest pays its reward, then opens
// its reward tiles or reveals its reward structure, and shows the quest-complete panel.
// The zones reach it through a collision-message relay on each trigger volume.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/DelayedCalls.h"
#include "game/world/ItemStack.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class Template;
}  // namespace engine

class SpeechBubble;

namespace Quests {

class QuestLine;

class QuestGiver : public engine::Behaviour {
public:
    engine::Ref<QuestLine> _questLine;
    engine::Ref<SpeechBubble> _speechBubble;
    engine::Ref<engine::CanvasGroup> _questAvailableIndicator;  ///< May be empty.
    engine::Ref<engine::Template> _coinExplosionPrefab;  ///< The coin burst's template.

    /// Opacity change per second of the indicator.
    static constexpr float INDICATOR_FADE_SPEED = 5.0f;

    /// Zone contacts, called through the relays; contacts of anything but the character are ignored.
    void OnAttentionEnter(engine::Ref<engine::SceneObject> other);
    void OnAttentionStay(engine::Ref<engine::SceneObject> other);
    void OnAttentionExit(engine::Ref<engine::SceneObject> other);
    void OnInteractEnter(engine::Ref<engine::SceneObject> other);
    void OnInteractStay(engine::Ref<engine::SceneObject> other);
    void OnInteractExit(engine::Ref<engine::SceneObject> other);
    /// Hands in the character's items; bound to the sell button inside the interaction zone.
    void Sell();
    /// Ends a quest-complete sequence; bound to the confirm button.
    void ReturnToMap();
    void CoinExplode(double gold);
    engine::Routine HideBubbleTimer(float time);

    void QuestStartHandler(int questIndex);
    void QuestCompleteHandler(int questIndex);
    void QuestSubmitSuccessHandler(const std::vector<Inventory::ItemStack>& itemsSubmitted);
    void QuestSubmitFailedHandler(int questIndex);

    /// Steps of quest-complete sequences still waiting.
    [[nodiscard]] std::size_t PendingSteps() const { return _sequence.PendingCount(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The contact is the character's own object.
    [[nodiscard]] static bool IsCharacter(const engine::Ref<engine::SceneObject>& other);
    void Init();
    void ShowCurrentRequest();
    void Close();

    engine::Ref<QuestLine> _subscribedLine;
    engine::EventToken _onStart = 0, _onComplete = 0, _onSuccess = 0, _onFailed = 0;
    engine::EventToken _sellListener = 0;
    engine::EventToken _confirmListener = 0;
    bool _hidingBubbles = false;  // this giver's completion sequence keeps every bubble hidden
    DelayedCalls _sequence;  // dropped with the giver, so a sequence never runs on without it
};

}  // namespace Quests
