/*
 * Connects clip curves to live object properties. ChannelSet::Bind resolves a curve's path and
 * property to a channel index and a component 0..3, making the channel and recording its current
 * value on first use. A caller then takes Defaults, lets Sample overwrite the animated components
 * and passes the pose to Write. Bind must come before Defaults, since Sample indexes the pose by
 * channel without a size check. Channels are only appended, so indices held by bound clips keep
 * their meaning. Events go separately from FireEvents to SendAnimationEvent, which calls
 * registered methods by name.
 */
#include "engine/anim/AnimationChannels.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

namespace {
// Bit for bit: a pose written again only when it differs at all (a sign of zero included).
template <typename T>
bool SameBits(const T& a, const T& b) {
    // With == a NaN would never equal itself and would be written again every frame. T must have
    // no padding, since memcmp would compare those bytes too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// "x" "y" "z" "w" or "r" "g" "b" "a" as 0..3; -1 otherwise.
int ComponentIndex(std::string_view name) {
    if (name.size() != 1) return -1;
    switch (name[0]) {
        case 'x': case 'r': return 0;
        case 'y': case 'g': return 1;
        case 'z': case 'b': return 2;
        case 'w': case 'a': return 3;
        default: return -1;
    }
}

// Components the kind lacks become 0. Kinds not listed, such as Int and Double, go through AsFloat
// into x.
Vector4 FromVariant(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Vector2: { const Vector2 x = v.AsVector2(); return {x.x, x.y, 0, 0}; }
        case VariantKind::Vector3: { const Vector3 x = v.AsVector3(); return {x.x, x.y, x.z, 0}; }
        case VariantKind::Vector4: return v.AsVector4();
        case VariantKind::Color: return static_cast<Vector4>(v.AsColor());
        case VariantKind::Bool: return {v.AsBool() ? 1.0f : 0.0f, 0, 0, 0};
        default: return {v.AsFloat(), 0, 0, 0};
    }
}

// Goes back from channel floats to the field's own kind. Bool switches at 0.5, and Int rounds to
// the nearest with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Variant ToVariant(VariantKind kind, const Vector4& v) {
    switch (kind) {
        case VariantKind::Vector2: return Variant(Vector2(v.x, v.y));
        case VariantKind::Vector3: return Variant(Vector3(v.x, v.y, v.z));
        case VariantKind::Vector4: return Variant(v);
        case VariantKind::Color: return Variant(Color(v));
        case VariantKind::Bool: return Variant(v.x >= 0.5f);
        case VariantKind::Int: return Variant(static_cast<int>(std::lround(v.x)));
        case VariantKind::Double: return Variant(static_cast<double>(v.x));
        default: return Variant(v.x);
    }
}

// "<ComponentType>.<field>": a registered field of a component on the target.
AnimationProperties::Accessor FieldAccessor(SceneObject& object, std::string_view typeName, std::string_view fieldName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr || !type->IsComponent()) return {};
    Component* component = object.GetComponent(*type);
    const FieldInfo* field = type->FindField(fieldName);
    // The empty accessor tells ChannelFor that the property is missing, and the curve is then
    // skipped.
    if (component == nullptr || field == nullptr) return {};
    // The lambdas outlive this call and perhaps the text behind the string_view, so they hold a
    // copy of the name and a Ref tested on each use. A destroyed component reads as zeros and
    // ignores writes.
    Ref<Component> ref(component);
    const std::string name(fieldName);
    const VariantKind kind = field->type.kind;
    return {[ref, name] { return ref ? FromVariant(TypeRegistry::GetField(*ref, name)) : Vector4(); },
            [ref, name, kind](const Vector4& v) {
                if (Component* c = ref.get()) TypeRegistry::SetField(*c, name, ToVariant(kind, v));
            }};
}

Vector4 Read(const Channel& channel) {
    SceneObject* object = channel.object.get();
    if (object == nullptr) return {};
    const Transform& t = object->transform();
    switch (channel.kind) {
        case ChannelKind::LocalPosition: { const Vector3 p = t.localPosition(); return {p.x, p.y, p.z, 0}; }
        case ChannelKind::LocalEuler: { const Vector3 e = t.localEulerAngles(); return {e.x, e.y, e.z, 0}; }
        case ChannelKind::LocalScale: { const Vector3 s = t.localScale(); return {s.x, s.y, s.z, 0}; }
        case ChannelKind::Active: return {object->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
        case ChannelKind::Custom: return channel.accessor.get();
    }
    return {};
}
}  // namespace

int ChannelSet::ChannelFor(const std::string& path, std::string_view property, int& component) {
    SceneObject* root = _root.get();
    if (root == nullptr) return -1;
    Transform* at = path.empty() ? &root->transform() : root->transform().Find(path);
    if (at == nullptr) return -1;
    SceneObject& object = at->sceneObject();

    // Split off the component suffix.
    std::string_view base = property;
    component = 0;
    // Only a recognised single letter is cut off: "localScale.y" gives base "localScale" and
    // component 1, while "Light.intensity" keeps its whole name and component 0.
    if (const auto dot = property.rfind('.'); dot != std::string_view::npos) {
        const int index = ComponentIndex(property.substr(dot + 1));
        if (index >= 0) {
            component = index;
            base = property.substr(0, dot);
        }
    }
    const std::string key = path + "|" + std::string(base);
    // The key leaves out the component, so "localPosition.x" and "localPosition.y" on one path
    // share a channel and are written together as one vector.
    if (auto it = _byKey.find(key); it != _byKey.end()) return it->second;

    Channel channel;
    channel.object = &object;
    if (base == "localPosition") {
        channel.kind = ChannelKind::LocalPosition;
    } else if (base == "localEulerAngles" || base == "localRotation") {
        channel.kind = ChannelKind::LocalEuler;
    } else if (base == "localScale") {
        channel.kind = ChannelKind::LocalScale;
    } else if (base == "active") {
        channel.kind = ChannelKind::Active;
    } else {
        const auto dot = base.find('.');
        if (dot == std::string_view::npos) return -1;
        channel.accessor = AnimationProperties::Find(object, base.substr(0, dot), base.substr(dot + 1));
        // An accessor found in AnimationProperties wins over a registered field of the same name.
        if (!channel.accessor) channel.accessor = FieldAccessor(object, base.substr(0, dot), base.substr(dot + 1));
        if (!channel.accessor) return -1;
    }
    // Read once, when the channel is made. Later binds find the key and keep this value, even if a
    // clip has changed the property since.
    channel.defaults = Read(channel);
    _channels.push_back(std::move(channel));
    const int index = static_cast<int>(_channels.size()) - 1;
    _byKey.emplace(key, index);
    return index;
}

BoundClip ChannelSet::Bind(const std::shared_ptr<AnimationClip>& clip, std::string_view owner) {
    BoundClip bound;
    bound.clip = clip;
    if (!clip) return bound;
    for (const CurveBinding& binding : clip->curves()) {
        int component = 0;
        const int channel = ChannelFor(binding.path, binding.propertyName, component);
        if (channel < 0) {
            Log::Warning(std::string(owner) + "Bind: clip '" + clip->name() + "' animates '" + binding.propertyName +
                         "' on '" + binding.path + "', which is missing");
            continue;
        }
        // The pointer refers to a curve inside the clip, so a binding is usable only while that
        // clip lives; the shared_ptr in bound normally sees to that.
        bound.curves.push_back({&binding.curve, channel, component});
    }
    return bound;
}

Pose ChannelSet::Defaults() const {
    Pose pose;
    pose.reserve(_channels.size());
    for (const Channel& channel : _channels) pose.push_back(channel.defaults);
    return pose;
}

void ChannelSet::Write(const Pose& pose) {
    // Both limits count: a pose taken before a later Bind is shorter than the channel list, and
    // the channels beyond its end are left as they are.
    for (std::size_t i = 0; i < _channels.size() && i < pose.size(); ++i) {
        Channel& channel = _channels[i];
        SceneObject* object = channel.object.get();
        if (object == nullptr) continue;
        const Vector4& v = pose[i];
        Transform& t = object->transform();
        // Every channel the controller knows is written every frame, most with the value it
        // already has (the defaults of parts the playing clip leaves alone). Setting a pose
        // marks the transform and everything below it moved, so an unchanged value is skipped.
        switch (channel.kind) {
            case ChannelKind::LocalPosition: {
                const Vector3 p(v.x, v.y, v.z);
                if (!SameBits(t.localPosition(), p)) t.localPosition(p);
                break;
            }
            case ChannelKind::LocalEuler: {
                // The same angles, bit for bit, give the same rotation.
                const Vector4 euler(v.x, v.y, v.z, 0.0f);
                // The flag is needed because the cached rotation means nothing before the first
                // conversion, even if the incoming angles happen to match the initial ones.
                if (!channel.converted || !SameBits(channel.convertedEuler, euler)) {
                    channel.convertedRotation = Quaternion::Euler(v.x, v.y, v.z);
                    channel.convertedEuler = euler;
                    channel.converted = true;
                }
                const Quaternion& q = channel.convertedRotation;
                if (!SameBits(t.localRotation(), q)) t.localRotation(q);
                break;
            }
            case ChannelKind::LocalScale: {
                const Vector3 s(v.x, v.y, v.z);
                if (!SameBits(t.localScale(), s)) t.localScale(s);
                break;
            }
            case ChannelKind::Active:
                if (object->activeSelf() != (v.x >= 0.5f)) object->SetActive(v.x >= 0.5f);
                break;
            case ChannelKind::Custom: channel.accessor.set(v); break;
        }
    }
}

void Sample(const BoundClip& clip, float time, Pose& pose, WrapMode mode) {
    if (!clip.clip) return;
    const float t = ClipTime(*clip.clip, time, mode);
    for (const BoundCurve& curve : clip.curves) {
        // Only components with a curve are replaced. A clip with just "localPosition.x" leaves y
        // and z at what the pose already held, be it the defaults or an earlier sample.
        pose[static_cast<std::size_t>(curve.channel)][curve.component] = curve.curve->Evaluate(t);
    }
}

void MarkAnimated(const BoundClip& clip, ChannelMask& mask) {
    for (const BoundCurve& curve : clip.curves) {
        // The mask grows to fit, with new entries at 0. Curves on components 0 and 2 of one
        // channel give 1 | 4 = 5.
        if (static_cast<std::size_t>(curve.channel) >= mask.size()) mask.resize(static_cast<std::size_t>(curve.channel) + 1, 0);
        mask[static_cast<std::size_t>(curve.channel)] |= static_cast<std::uint8_t>(1u << curve.component);
    }
}

float ClipTime(const AnimationClip& clip, float time, WrapMode mode) {
    const float length = clip.length();
    // Without this, fmod by a zero length would give NaN in the repeating modes.
    if (length <= 0.0f) return 0.0f;
    switch (mode == WrapMode::Default ? clip.wrapMode : mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of time, so negative times need the shift: with length 2, 5
            // gives 1 and -0.5 gives 1.5.
            const float r = std::fmod(time, length);
            return r < 0.0f ? r + length : r;
        }
        case WrapMode::PingPong: {
            // A cycle is one pass forward and one back. With length 2, time 3 lies on the way back
            // and gives 4 - 3 = 1; fabs mirrors negative times.
            const float cycle = std::fmod(std::fabs(time), 2.0f * length);
            return cycle <= length ? cycle : 2.0f * length - cycle;
        }
        default: return time < 0.0f ? 0.0f : (time > length ? length : time);
    }
}

void FireEvents(SceneObject& target, const AnimationClip& clip, float from, float to, WrapMode mode) {
    // A playhead that stands still or runs backwards fires nothing.
    if (clip.events().empty() || !(to > from)) return;
    const float length = clip.length();
    const WrapMode wrap = mode == WrapMode::Default ? clip.wrapMode : mode;
    const bool repeats = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    // A called method may destroy the target, so the Ref is tested before each event is sent.
    Ref<SceneObject> ref(&target);
    for (const AnimationEvent& event : clip.events()) {
        if (!repeats || length <= 0.0f) {
            if (event.time > from && event.time <= to && ref) SendAnimationEvent(*ref, event, clip.name());
            continue;
        }
        // Every pass of the playhead over the event's place in the loop.
        for (float k = std::floor((from - event.time) / length) + 1.0f; event.time + k * length <= to; k += 1.0f) {
            // k counts loops from the first pass after from. With length 2 and an event at 0.5,
            // moving from 1.5 to 4.6 starts at k = 1 and fires at 2.5 and 4.5. Testing against
            // from again drops a pass that rounding in the division let in too early.
            if (event.time + k * length > from && ref) SendAnimationEvent(*ref, event, clip.name());
        }
    }
}

void SendAnimationEvent(SceneObject& target, const AnimationEvent& event, const std::string& clipName) {
    // Collected first because a called method may add or remove components, which would disturb a
    // loop over target.components(). A component destroyed meanwhile gives null below and is
    // passed over.
    std::vector<Ref<Component>> receivers;
    for (Component* component : target.components()) {
        if (dynamic_cast<Behaviour*>(component) != nullptr) receivers.emplace_back(component);
    }
    bool received = false;
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.get();
        const TypeInfo* type = component != nullptr ? component->GetTypeInfo() : nullptr;
        const MethodInfo* method = type != nullptr ? type->FindMethod(event.functionName) : nullptr;
        if (method == nullptr) continue;
        // Set before the call, so a method that throws still counts as a receiver; the exception
        // is logged and the loop goes on to the next one.
        received = true;
        Variant argument;
        // The method's parameter kind decides which event parameter it gets. Bool comes from the
        // int, where nonzero means true; for kinds not listed the argument stays a default
        // Variant.
        switch (method->argumentType.kind) {
            case VariantKind::String: argument = event.stringParameter; break;
            case VariantKind::Float: case VariantKind::Double: argument = event.floatParameter; break;
            case VariantKind::Int: case VariantKind::Long: argument = event.intParameter; break;
            case VariantKind::Bool: argument = event.intParameter != 0; break;
            default: break;
        }
        try {
            method->invoke(method->owner->Cast(component), argument);
        } catch (const std::exception& e) {
            Log::Error("AnimationEvent '" + event.functionName + "' of '" + component->name() + "' threw: " + e.what(), component);
        }
    }
    if (!received) {
        Log::Error("AnimationEvent '" + event.functionName + "' on animation '" + clipName +
                   "' has no receiver! Are you missing a component?");
    }
}

}  // namespace engine::detail
