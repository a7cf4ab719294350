#pragma once
// A scene singleton holding the editor list of data assets that data-asset singletons may be
// found in when they are not packaged under their own name.

#include <optional>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "framework/TavikMonoSingleton.h"

class TavikScriptableObjectReference : public TavikMonoSingleton<TavikScriptableObjectReference> {
public:
    /// The assets data-asset singletons may be found in. Set in the editor; moved out on first use.
    std::vector<engine::Ref<engine::DataAsset>> _scriptableObjects;
    bool _hasScriptableObjects = true;  ///< False once the list has been handed out.

    /// The first listed asset that is a T (or derives from it); null when none.
    template <typename T>
    [[nodiscard]] static T* GetScriptableObject() {
        if (!_scriptableObjectsArray) _scriptableObjectsArray = GetAllScriptableObjects();
        for (const auto& asset : *_scriptableObjectsArray) {
            if (auto* typed = dynamic_cast<T*>(asset.get())) return typed;
        }
        return nullptr;
    }

    /// The held instance's list, moved into the caller's keeping; empty on every later call.
    [[nodiscard]] static std::vector<engine::Ref<engine::DataAsset>> GetAllScriptableObjects();

protected:
    void OnDestroy() override;

private:
    static inline std::optional<std::vector<engine::Ref<engine::DataAsset>>> _scriptableObjectsArray;
    friend struct ScriptableReferenceReset;
};
