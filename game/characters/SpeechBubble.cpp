#include "game/characters/SpeechBubble.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Player.h"
#include "game/world/InventoryItemData.h"

float SpeechBubble::_closestBubbleDist = 1000.0f;
engine::Ref<SpeechBubble> SpeechBubble::_closestBubble;
bool SpeechBubble::_hideAll = false;

namespace {
constexpr float kAlphaPerSecond = 2.0f;
constexpr float kScalePerSecond = 4.0f;
// A released claim: the next asker wins at any distance.
constexpr float kReleasedClaimDist = 1000000.0f;

const bool s_registered = engine::Statics::Register([] {
    SpeechBubble::_closestBubbleDist = 1000.0f;
    SpeechBubble::_closestBubble.reset();
    SpeechBubble::_hideAll = false;
});

void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->sceneObject().SetActive(active);
}

// Bit for bit, so a skipped write leaves exactly what the write would have stored.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
bool Same(const engine::Vector3& a, const engine::Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

// The rotation that faces the camera depends on the camera's world rotation alone, and every
// bubble asks for it each frame while the camera mostly holds still: the last answer is kept
// for the rotation it was worked out from, bit for bit.
engine::Quaternion FacingFor(const engine::Quaternion& cameraRotation) {
    static bool known = false;
    static engine::Quaternion from;
    static engine::Quaternion facing;
    if (!known || !Same(cameraRotation, from)) {
        facing = engine::Quaternion::LookRotation(cameraRotation * engine::Vector3::forward(), cameraRotation * engine::Vector3::up());
        from = cameraRotation;
        known = true;
    }
    return facing;
}
}  // namespace

ISLE_REGISTER_TYPE(SpeechBubble, "SpeechBubble") {
    type.Base<engine::Behaviour>()
        .Field("_canvasGroup", &SpeechBubble::_canvasGroup)
        .Field("_layoutPanel", &SpeechBubble::_layoutPanel)
        .Field("_itemUiPrefab", &SpeechBubble::_itemUiPrefab)
        .Field("_goldIcon", &SpeechBubble::_goldIcon)
        .Field("_rewardIcon", &SpeechBubble::_rewardIcon)
        .Field("_spriteDisplay", &SpeechBubble::_spriteDisplay)
        .Field("_goldText", &SpeechBubble::_goldText)
        .Field("_rewardText", &SpeechBubble::_rewardText)
        .Field("_sellText", &SpeechBubble::_sellText)
        .Method("Show", &SpeechBubble::Show)
        .Method("Hide", &SpeechBubble::Hide);
}

void SpeechBubble::Awake() {
    if (_canvasGroup) _canvasGroup->alpha(0.0f);
    transform().localScale(engine::Vector3::zero());
}

void SpeechBubble::Hide() {
    _displayStatus = DisplayStatus::Hidden;
    if (_closestBubble.get() == this) {
        _closestBubble.reset();
        _closestBubbleDist = kReleasedClaimDist;
    }
}

void SpeechBubble::ShowSprite(std::shared_ptr<engine::Sprite> sprite, bool show) {
    if (_spriteDisplay) _spriteDisplay->sprite(std::move(sprite));
    if (show) Show();
}

void SpeechBubble::ShowRequest(const Request& quest, const std::vector<Inventory::ItemStack>& items, double goldReward,
                               double treasureReward, bool onlyUpdate) {
    if (!onlyUpdate) Hide();
    engine::Transform* player = Player::GetTransform();
    const float dist = player != nullptr ? engine::Vector3::Distance(player->position(), transform().position()) : 0.0f;
    if (dist < _closestBubbleDist || !_closestBubble) {
        _closestBubbleDist = dist;
        _closestBubble = this;
    } else if (_closestBubble.get() != this) {
        Hide();
        return;
    }

    if (_layoutPanel) {
        // Destroying waits for the end of the frame; switched off now, the old entries leave the
        // row at once, so a request shown twice in one frame never lists its items twice.
        for (int i = _layoutPanel->childCount() - 1; i >= 0; --i) {
            engine::SceneObject& entry = _layoutPanel->GetChild(i)->sceneObject();
            entry.SetActive(false);
            engine::Destroy(&entry);
        }
    }
    SetActive(_goldIcon.get(), goldReward > 0.0);
    SetActive(_goldText.get(), goldReward > 0.0);
    SetActive(_rewardIcon.get(), treasureReward > 0.0);
    SetActive(_rewardText.get(), treasureReward > 0.0);
    if (_goldText) _goldText->text(engine::Format::ToString(goldReward));
    if (_rewardText) _rewardText->text(engine::Format::ToString(treasureReward));
    // The caption belongs to Sell requests only; a later request of another kind drops it.
    SetActive(_sellText.get(), quest.isSell);

    for (const Inventory::ItemStack& item : items) {
        if (!_itemUiPrefab || !_layoutPanel) break;
        engine::SceneObject* entry = engine::Instantiate(_itemUiPrefab->sceneObject(), _layoutPanel->position(),
                                                         _layoutPanel->rotation(), _layoutPanel.get());
        if (entry == nullptr) continue;
        entry->SetActive(true);
        const Inventory::InventoryItemData* data = item.itemData.get();
        if (auto* label = entry->GetComponentInChildren<engine::TextLabel>(true)) {
            if (quest.isSell) {
                const double price = data != nullptr ? data->moneyValueDefault * quest.saleMultiplierCoin : 0.0;
                label->text("$" + engine::Format::ToString(price));
            } else if (item.stack >= 0) {
                label->text(engine::Format::ToString(item.stack));
            }
        }
        if (auto* image = entry->GetComponentInChildren<engine::Image>(true); image != nullptr && data != nullptr) {
            image->sprite(data->uiSpace);
        }
    }
    Show();
}

void SpeechBubble::LateUpdate() {
    // A bubble is the root of its own canvas: every pose write marks the canvas for a rebuild
    // and its children's world poses stale. Most frames neither the camera nor the character
    // turns and a hidden bubble stays at scale 0, so a pose that comes out the same is not
    // written again.
    engine::Transform& t = transform();
    float scale = t.localScale().x;
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Quaternion facing = FacingFor(camera->transform().rotation());
        // The local rotation as Transform::rotation works it out and stores it.
        const engine::Transform* parent = t.parent();
        const engine::Quaternion local = parent != nullptr ? engine::Quaternion::Inverse(parent->rotation()) * facing : facing;
        if (!Same(local, t.localRotation())) t.rotation(facing);
    }
    const float dt = engine::Time::deltaTime();
    float alpha = _canvasGroup ? _canvasGroup->alpha() : 0.0f;
    if (_displayStatus == DisplayStatus::Hidden || _hideAll) {
        alpha -= kAlphaPerSecond * dt;
        scale -= kScalePerSecond * dt;
    } else {
        alpha += kAlphaPerSecond * dt;
        scale += kScalePerSecond * dt;
    }
    if (_canvasGroup) _canvasGroup->alpha(engine::Mathf::Clamp01(alpha));
    scale = engine::Mathf::Clamp01(scale);
    const engine::Vector3 scaled{scale, scale, scale};
    if (!Same(scaled, t.localScale())) t.localScale(scaled);
}
