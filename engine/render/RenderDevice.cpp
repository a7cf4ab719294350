/*
 * Passes the render pass's calls on to one installed backend and keeps count of them on the way.
 * All calls share one state object, so there is one device per process. BeginFrame empties the
 * running counts, the calls between add to them, and EndFrame publishes them together with the
 * draw and clear records, so readers of the last frame see finished data while a new one is drawn.
 * The bound target is remembered here to skip repeated binds, so it must stay in step with what
 * the backend has bound.
 */
#include "engine/render/RenderDevice.h"

#include "engine/base/Statics.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
struct DeviceState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
    bool isNull = true;
    bool recordGl = false;
    RenderStats current;
    RenderStats last;
    std::vector<DrawRecord> draws;  // the first `drawCount` are this frame's; the rest are kept to be written over
    std::size_t drawCount = 0;
    std::vector<DrawRecord> lastDraws;
    std::vector<ClearRecord> clears;
    std::vector<ClearRecord> lastClears;
    // Mirrors the backend's binding, null for the screen. Code that rebinds the backend directly
    // has to update this too, or SetTarget will skip a bind that is needed.
    RenderTexture* target = nullptr;
    int frames = 0;
};

// Leaked on purpose: assets destroyed during exit still report to the device.
DeviceState& S() {
    static auto* state = new DeviceState();
    return *state;
}

// Decides whether draws and clears leave a record; the counts in RenderStats are kept either way.
bool Recording() { return S().isNull || S().recordGl; }

// The backend and `isNull` survive a reset, so a window keeps its GL backend. The backend is told
// directly, since SetTarget would return early with `target` already null.
const bool s_registered = Statics::Register([] {
    DeviceState& s = S();
    s.current = {};
    s.last = {};
    s.draws.clear();
    s.drawCount = 0;
    s.lastDraws.clear();
    s.clears.clear();
    s.lastClears.clear();
    s.target = nullptr;
    s.backend->SetTarget(nullptr);
    s.frames = 0;
    s.recordGl = false;
});

// Writes over a record of an earlier frame: its strings keep their storage.
void Describe(const DrawCall& call, DrawRecord& r) {
    r.mesh = call.mesh->name();
    r.material = call.material->name();
    r.shader = call.material->shader()->name();
    r.submesh = call.submesh;
    r.instances = static_cast<int>(call.instances.size());
    r.toTexture = S().target != nullptr;
    r.scissored = call.scissor.has_value();
    r.localLights = call.lights != nullptr ? call.lights->localCount : 0;
    r.color = call.material->HasProperty("_Color") ? call.material->GetColor("_Color") : Color::white();
    r.firstMatrix = !call.instances.empty() ? call.instances.front() : Matrix4x4();
    r.meshBounds = call.mesh->bounds();
}
}  // namespace

RenderBackend& RenderDevice::backend() { return *S().backend; }
bool RenderDevice::isNull() { return S().isNull; }

void RenderDevice::UseBackend(std::unique_ptr<RenderBackend> backend) {
    // Null is ignored and the backend in use stays.
    if (!backend) return;
    S().backend = std::move(backend);
    S().isNull = false;
}

void RenderDevice::UseGLBackend() { UseBackend(std::make_unique<GLBackend>()); }

void RenderDevice::UseNullBackend() {
    S().backend = std::make_unique<NullBackend>();
    S().isNull = true;
    S().target = nullptr;
}

void RenderDevice::BeginFrame(int width, int height) {
    DeviceState& s = S();
    s.current = {};
    // Only the count is zeroed: the old records stay in `draws` as storage for this frame.
    s.drawCount = 0;
    s.clears.clear();
    s.target = nullptr;
    s.backend->BeginFrame(width, height);
    s.backend->SetTarget(nullptr);
}

void RenderDevice::EndFrame() {
    DeviceState& s = S();
    s.backend->EndFrame();
    s.last = s.current;
    // Cuts off leftovers of a longer earlier frame: with 10 records kept and 7 drawn, 7 are
    // published. The swap then hands the previously published list back as storage for the next
    // frame.
    s.draws.resize(s.drawCount);
    s.lastDraws.swap(s.draws);
    s.drawCount = 0;
    s.lastClears.swap(s.clears);
    s.clears.clear();
    ++s.frames;
}

void RenderDevice::SetTarget(RenderTexture* target) {
    DeviceState& s = S();
    // A repeated target costs no backend call and does not count as a change.
    if (target == s.target) return;
    s.target = target;
    ++s.current.targetChanges;
    s.backend->SetTarget(target);
}

void RenderDevice::SetViewport(const PixelRect& rect) { S().backend->SetViewport(rect); }

void RenderDevice::Clear(bool color, bool depth, const Color& value) {
    DeviceState& s = S();
    ++s.current.clears;
    if (Recording()) s.clears.push_back({color, depth, value, s.target != nullptr});
    s.backend->Clear(color, depth, value);
}

void RenderDevice::Draw(const DrawCall& call) {
    // Turned away before counting, so an empty call leaves no trace in the stats, and Describe can
    // use the mesh and material unchecked.
    if (call.mesh == nullptr || call.material == nullptr || call.instances.empty()) return;
    DeviceState& s = S();
    ++s.current.drawCalls;
    s.current.instances += static_cast<int>(call.instances.size());
    const std::size_t indexCount = call.mesh->GetIndices(call.submesh).size();
    if (call.mesh->GetTopology(call.submesh) == MeshTopology::Triangles) {
        // 36 indices drawn for 10 instances count as 36 / 3 * 10 = 120 triangles. Other topologies
        // add none.
        s.current.triangles += indexCount / 3 * call.instances.size();
    }
    if (Recording()) {
        // Grows only when every kept record is already used this frame.
        if (s.drawCount == s.draws.size()) s.draws.emplace_back();
        Describe(call, s.draws[s.drawCount++]);
    }
    s.backend->Draw(call);
}

void RenderDevice::Blit(Texture* source, RenderTexture* destination, Material& material) {
    ++S().current.blits;
    S().backend->Blit(source, destination, material);
    S().target = nullptr;  // a blit leaves the screen or its destination bound; reset lazily
    // Bypasses SetTarget, which would see null against null and leave the blit's destination
    // bound. It also keeps this rebind out of `targetChanges`.
    S().backend->SetTarget(nullptr);
}

bool RenderDevice::ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba) {
    return S().backend->ReadPixels(source, rect, rgba);
}

RenderTexture* RenderDevice::currentTarget() { return S().target; }
const RenderStats& RenderDevice::lastFrameStats() { return S().last; }
const RenderStats& RenderDevice::currentStats() { return S().current; }
const std::vector<DrawRecord>& RenderDevice::lastFrameDraws() { return S().lastDraws; }
const std::vector<ClearRecord>& RenderDevice::lastFrameClears() { return S().lastClears; }
int RenderDevice::framesDrawn() { return S().frames; }
// Takes effect from the next call, so switching it on in mid-frame records only the rest of that
// frame.
void RenderDevice::recording(bool on) { S().recordGl = on; }

void RenderDevice::ReleaseMesh(int instanceId) { S().backend->ReleaseMesh(instanceId); }
void RenderDevice::ReleaseTexture(int instanceId) {
    DeviceState& s = S();
    // A target that goes away must not stay bound.
    if (s.target != nullptr && s.target->GetInstanceID() == instanceId) {
        s.target = nullptr;
        s.backend->SetTarget(nullptr);
    }
    s.backend->ReleaseTexture(instanceId);
}

}  // namespace engine
