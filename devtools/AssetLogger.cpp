/*
 * Takes a census of the loaded textures, shaders, audio clips, meshes and materials and turns it
 * into a text report, either as it stands or as the change since an earlier census. Assets that
 * look alike are folded into one counted entry: GetAssetInfos asks the existing entries whether an
 * asset belongs to them and adds a new entry if none agrees. A Snapshot holds these sorted lists
 * plus two engine totals, and SaveSnapshot keeps it in a numbered slot. GetDiffWithSavedSnapshot
 * needs such a slot to be filled first; it pairs old and new entries and returns another Snapshot
 * whose counts are signed, to be printed with asDiff set. The slots and one text buffer are static
 * state shared by the calls.
 */
#include "devtools/AssetLogger.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "framework/Extensions.h"
#include "framework/Utils.h"

namespace {

// Slots live for the whole run; a test run resets them with the other engine statics.
std::vector<std::shared_ptr<AssetLogger::Snapshot>>& SavedSnapshots() {
    // Built on the first call, so code that runs during static initialisation can reach it in
    // whatever order the source files start up.
    static std::vector<std::shared_ptr<AssetLogger::Snapshot>> saved;
    return saved;
}
// The variable exists to make the registration run at start-up. Clearing drops the slots'
// references, but a snapshot that a caller still holds stays alive through its shared_ptr.
const bool s_registered = engine::Statics::Register([] { SavedSnapshots().clear(); });

// One builder for every report, so a report does not start a new buffer each time.
std::string& SharedBuilder() {
    // Snapshot::ToString clears this buffer when it starts, so two reports must not be built at
    // the same time: the second would wipe the text of the first.
    static std::string sb;
    return sb;
}

constexpr const char* kLineEnd = "\n";

// Counts UTF-8 code points rather than bytes so that padded columns line up. "±0" is the bytes C2
// B1 30: B1 masks to 80 and is skipped, which gives 2 where size() would give 3.
int CharCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;  // continuation bytes belong to the char before
    }
    return count;
}

// Takes just the number, so it can be handed to GetNumberString as its number formatter.
std::string MemSize(std::int64_t bytes) { return Utils::MemSizeToString(bytes, "0.0", 2); }

// "0.##": up to two decimals, trailing zeros dropped.
std::string TwoDecimalsAtMost(float value) {
    // 1.5 comes as "1.50" and leaves as "1.5"; 2 comes as "2.00", is stripped to "2." and then
    // loses the point as well.
    std::string text = engine::Format::ToString(static_cast<double>(value), "F2");
    // Without a decimal point the zeros are significant: stripping would turn "100" into "1". With
    // one, the point itself stops the loop below.
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// Goes by the object's runtime class. The result is part of what tells textures apart, so Init and
// DoesAssetBelong both have to get it from here.
std::string TextureTypeName(const engine::Texture& texture) {
    if (dynamic_cast<const engine::RenderTexture*>(&texture) != nullptr) return "RenderTexture";
    if (dynamic_cast<const engine::Texture2D*>(&texture) != nullptr) return "Texture2D";
    return "Texture";
}

std::string LoadTypeName(engine::AudioClipLoadType type) {
    switch (type) {
        case engine::AudioClipLoadType::DecompressOnLoad: return "DecompressOnLoad";
        case engine::AudioClipLoadType::CompressedInMemory: return "CompressedInMemory";
        case engine::AudioClipLoadType::Streaming: return "Streaming";
    }
    // Reached for a value outside the listed enumerators; the report then shows a blank load type.
    return "";
}

// A material without a shader gives an empty name, so such materials can still be compared with
// each other and printed.
std::string ShaderName(const engine::Material& material) {
    return material.shader() != nullptr ? material.shader()->name() : std::string();
}

// CompareTo answers -1 for the heavier entry, so an ascending sort puts the largest first. Being
// stable, it leaves ties in the order they were found. In a difference, entries with negative
// counts weigh less than nothing and end up last.
template <typename TInfo>
void SortLargestFirst(TInfo& infos) {
    std::stable_sort(infos.begin(), infos.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

// Casts through a pointer so that an entry of another class gives nullptr, which Matches turns
// into false; a reference cast would throw.
template <typename TInfo, typename TBase>
const TInfo* As(const TBase& other) {
    return dynamic_cast<const TInfo*>(&other);
}

// In a difference the counts are signed and cancel out: entries of +5 and -2 add up to 3.
template <typename TInfos>
std::int64_t CountOf(const TInfos& infos) {
    std::int64_t count = 0;
    for (const auto& info : infos) count += info->_count;
    return count;
}

template <typename TInfos>
std::int64_t MemoryOf(const TInfos& infos) {
    std::int64_t bytes = 0;
    // _memSize is the size of one asset, taken from the first one of its group, so the rest are
    // assumed to weigh the same. Three copies of 1024 bytes add 3072; a count of -2 in a
    // difference takes 2048 away.
    for (const auto& info : infos) bytes += info->_memSize * info->_count;
    return bytes;
}

// One line of the totals at the top of the report. The label column is 12 wide because
// "SceneObject:" fills it exactly. A null memory pointer leaves out the bracketed size, and
// differences get one more column for the sign.
std::string SummaryLine(const std::string& label, std::int64_t count, const std::int64_t* memory, bool asDiff) {
    const int countWidth = asDiff ? 6 : 5;
    std::string line = AssetLogger::PadRight(label + ":", 12) + " ";
    line += AssetLogger::GetNumberString(
        count, nullptr, [countWidth](const std::string& s) { return AssetLogger::PadLeft(s, countWidth); }, asDiff);
    if (memory != nullptr) {
        line += " (";
        line += AssetLogger::GetNumberString(
            *memory, MemSize, [](const std::string& s) { return AssetLogger::PadLeft(s, 9); }, asDiff);
        line += ")";
    }
    return line;
}

// Prints the entries in the order of the list, so the sorting has to be done beforehand. An empty
// list still gets its heading.
template <typename TInfos>
void AppendSection(std::string& sb, const std::string& label, const TInfos& infos, bool asDiff) {
    sb += "---------------------------- " + label + " ----------------------------";
    sb += kLineEnd;
    sb += kLineEnd;
    for (const auto& info : infos) {
        sb += info->ToString(asDiff);
        sb += kLineEnd;
    }
    sb += kLineEnd;
    sb += kLineEnd;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// AssetInfo

template <typename TAssetType>
AssetLogger::AssetInfo<TAssetType>* AssetLogger::AssetInfo<TAssetType>::Init(const TAssetType& asset) {
    // Leaves _count alone, since that is kept by the grouping and not read from the asset. The
    // Init of a kind with fields of its own calls this one first.
    _name = asset.name();
    _memSize = engine::AssetLibrary::GetRuntimeMemorySize(asset);
    return this;
}

// Weighs the whole group, not one asset: three of size 100 come before one of 200, because 300 is
// more than 200 and gives -1. A float holds about seven digits, so large totals that are nearly
// equal may tie and keep their order.
template <typename TAssetType>
int AssetLogger::AssetInfo<TAssetType>::CompareTo(const AssetInfo& other) const {
    // Products in floating point: audio clips weigh seconds, the others bytes.
    const float mine = SizeForComparison() * static_cast<float>(_count);
    const float theirs = other.SizeForComparison() * static_cast<float>(other._count);
    if (mine > theirs) return -1;
    if (mine < theirs) return 1;
    return 0;
}

template <typename TAssetType>
std::string AssetLogger::AssetInfo<TAssetType>::NameString() const {
    return "name: " + (_name.empty() ? std::string("[no name]") : _name);
}

// The " x" is added before padding so that it counts towards the width: 3 becomes "  3 x", and as
// a difference "  +3 x" inside the colour tag.
template <typename TAssetType>
std::string AssetLogger::AssetInfo<TAssetType>::GetCountString(bool asDiff) const {
    const int width = asDiff ? 6 : 5;
    return GetNumberString(
        _count, nullptr, [width](const std::string& s) { return PadLeft(s + " x", width); }, asDiff);
}

// This is the size of a single asset and has no sign even in a difference; the change is told by
// the count in front of it.
template <typename TAssetType>
std::string AssetLogger::AssetInfo<TAssetType>::GetMemSizeString() const {
    return PadLeft(MemSize(_memSize), 9);
}

// Second half of every GetClone: the kind creates the object and copies its own fields, then this
// copies the shared ones. A new field in the base has to be added here, or differences would lose
// it.
template <typename TAssetType>
std::shared_ptr<AssetLogger::AssetInfo<TAssetType>> AssetLogger::AssetInfo<TAssetType>::ProcessGetClone(
    std::shared_ptr<AssetInfo> clone) const {
    clone->_count = _count;
    clone->_name = _name;
    clone->_memSize = _memSize;
    return clone;
}

// The template's members are defined in this source file, so other files can link only against the
// kinds instantiated here. These lines have to stay below the definitions.
template class AssetLogger::AssetInfo<engine::Texture>;
template class AssetLogger::AssetInfo<engine::Shader>;
template class AssetLogger::AssetInfo<engine::AudioClip>;
template class AssetLogger::AssetInfo<engine::Mesh>;
template class AssetLogger::AssetInfo<engine::Material>;

// ---------------------------------------------------------------------------------------------
// The five kinds

AssetLogger::AssetInfo<engine::Texture>* AssetLogger::AssetInfo_Texture::Init(const engine::Texture& asset) {
    // The qualified call picks the base version; a plain Init would call this same method again
    // without end.
    AssetInfo::Init(asset);
    _type = TextureTypeName(asset);
    _dimensions = {asset.width(), asset.height()};
    _format = GetTextureFormat(&asset);
    return this;
}

// Decides whether a live texture joins this entry. Same name but 512*512 and 256*256 makes two
// entries. The fields tested here must stay the same as in Matches, or a group formed in one
// census could not be paired with its like in the next.
bool AssetLogger::AssetInfo_Texture::DoesAssetBelong(const engine::Texture& asset) const {
    return asset.width() == _dimensions.first && asset.height() == _dimensions.second &&
           TextureTypeName(asset) == _type && GetTextureFormat(&asset) == _format && asset.name() == _name;
}

// Compares two entries, usually from different snapshots, where DoesAssetBelong compares an entry
// with an asset.
bool AssetLogger::AssetInfo_Texture::Matches(const AssetInfo& other) const {
    const auto* o = As<AssetInfo_Texture>(other);
    return o != nullptr && o->_type == _type && o->_dimensions == _dimensions && o->_format == _format &&
           o->_name == _name;
}

// The copy is made as the texture kind, so its own ToString still runs when it is reached through
// the base pointer.
std::shared_ptr<AssetLogger::AssetInfo<engine::Texture>> AssetLogger::AssetInfo_Texture::GetClone() const {
    auto clone = std::make_shared<AssetInfo_Texture>();
    clone->_type = _type;
    clone->_dimensions = _dimensions;
    clone->_format = _format;
    return ProcessGetClone(clone);
}

// Width is padded on the left and height on the right so that the stars line up: "  64*64  " under
// "1024*1024". The name comes last because its length is not bounded.
std::string AssetLogger::AssetInfo_Texture::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " " + PadRight(_type, 14) + " " +
           PadLeft(std::to_string(_dimensions.first), 4) + "*" + PadRight(std::to_string(_dimensions.second), 4) +
           " format: " + PadRight(_format, 14) + " " + NameString();
}

// The name alone identifies a shader, so two loaded shaders with the same name show up as one
// entry counted twice.
bool AssetLogger::AssetInfo_Shader::DoesAssetBelong(const engine::Shader& asset) const { return asset.name() == _name; }

bool AssetLogger::AssetInfo_Shader::Matches(const AssetInfo& other) const {
    const auto* o = As<AssetInfo_Shader>(other);
    return o != nullptr && o->_name == _name;
}

// There are no fields beyond the shared ones, so a fresh object goes straight to ProcessGetClone.
std::shared_ptr<AssetLogger::AssetInfo<engine::Shader>> AssetLogger::AssetInfo_Shader::GetClone() const {
    return ProcessGetClone(std::make_shared<AssetInfo_Shader>());
}

std::string AssetLogger::AssetInfo_Shader::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " " + NameString();
}

// The load type is kept for printing. In a group with mixed load types it is that of the clip that
// was found first.
AssetLogger::AssetInfo<engine::AudioClip>* AssetLogger::AssetInfo_AudioClip::Init(const engine::AudioClip& asset) {
    AssetInfo::Init(asset);
    _length = asset.length();
    _channels = asset.channels();
    _loadType = LoadTypeName(asset.loadType());
    return this;
}

bool AssetLogger::AssetInfo_AudioClip::DoesAssetBelong(const engine::AudioClip& asset) const {
    // The load type is left out on purpose: one clip loaded two ways is still one sound.
    return asset.length() == _length && asset.channels() == _channels && asset.name() == _name;
}

// Leaves out the load type just as DoesAssetBelong does. Comparing the float lengths exactly works
// because they are unrounded copies of what the clips reported.
bool AssetLogger::AssetInfo_AudioClip::Matches(const AssetInfo& other) const {
    const auto* o = As<AssetInfo_AudioClip>(other);
    return o != nullptr && o->_channels == _channels && o->_length == _length && o->_name == _name;
}

std::shared_ptr<AssetLogger::AssetInfo<engine::AudioClip>> AssetLogger::AssetInfo_AudioClip::GetClone() const {
    auto clone = std::make_shared<AssetInfo_AudioClip>();
    clone->_length = _length;
    clone->_channels = _channels;
    clone->_loadType = _loadType;
    return ProcessGetClone(clone);
}

std::string AssetLogger::AssetInfo_AudioClip::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " length: " + PadRight(TwoDecimalsAtMost(_length), 6) +
           " channels: " + std::to_string(_channels) + " loadType: " + PadRight(_loadType, 18) + " " + NameString();
}

AssetLogger::AssetInfo<engine::Mesh>* AssetLogger::AssetInfo_Mesh::Init(const engine::Mesh& asset) {
    AssetInfo::Init(asset);
    _vertexCount = asset.vertexCount();
    _subMeshCount = asset.subMeshCount();
    return this;
}

// The counts help to separate meshes that share a name, or have none, but differ in shape.
bool AssetLogger::AssetInfo_Mesh::DoesAssetBelong(const engine::Mesh& asset) const {
    return asset.name() == _name && asset.vertexCount() == _vertexCount && asset.subMeshCount() == _subMeshCount;
}

bool AssetLogger::AssetInfo_Mesh::Matches(const AssetInfo& other) const {
    const auto* o = As<AssetInfo_Mesh>(other);
    return o != nullptr && o->_vertexCount == _vertexCount && o->_subMeshCount == _subMeshCount && o->_name == _name;
}

std::shared_ptr<AssetLogger::AssetInfo<engine::Mesh>> AssetLogger::AssetInfo_Mesh::GetClone() const {
    auto clone = std::make_shared<AssetInfo_Mesh>();
    clone->_vertexCount = _vertexCount;
    clone->_subMeshCount = _subMeshCount;
    return ProcessGetClone(clone);
}

std::string AssetLogger::AssetInfo_Mesh::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " vertexCount: " +
           PadRight(std::to_string(_vertexCount), 5) + " subMeshCount: " + PadRight(std::to_string(_subMeshCount), 4) +
           " " + NameString();
}

AssetLogger::AssetInfo<engine::Material>* AssetLogger::AssetInfo_Material::Init(const engine::Material& asset) {
    AssetInfo::Init(asset);
    // Keeps the shader's name instead of a pointer, so a saved entry stays readable after the
    // shader is unloaded.
    _shader = ShaderName(asset);
    _passCount = asset.passCount();
    return this;
}

bool AssetLogger::AssetInfo_Material::DoesAssetBelong(const engine::Material& asset) const {
    return asset.name() == _name && asset.passCount() == _passCount && ShaderName(asset) == _shader;
}

bool AssetLogger::AssetInfo_Material::Matches(const AssetInfo& other) const {
    const auto* o = As<AssetInfo_Material>(other);
    return o != nullptr && o->_passCount == _passCount && o->_shader == _shader && o->_name == _name;
}

std::shared_ptr<AssetLogger::AssetInfo<engine::Material>> AssetLogger::AssetInfo_Material::GetClone() const {
    auto clone = std::make_shared<AssetInfo_Material>();
    clone->_shader = _shader;
    clone->_passCount = _passCount;
    return ProcessGetClone(clone);
}

// The name is not last here, so it is padded to keep the shader column straight. "name: " takes 6
// of the 50 characters; a name longer than 44 pushes the shader to the right.
std::string AssetLogger::AssetInfo_Material::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " passCount: " + PadRight(std::to_string(_passCount), 2) +
           " " + PadRight(NameString(), 50) + " shader: " + _shader;
}

// ---------------------------------------------------------------------------------------------
// Snapshot

AssetLogger::Snapshot::Snapshot() : _timeStamp(engine::DateTime::Now()) {}

// Writes seven total lines and then one section for each kind. asDiff has to suit the snapshot:
// true for one from GetDiffWithSavedSnapshot, false for a plain census.
std::string AssetLogger::Snapshot::ToString(bool asDiff) const {
    std::string& sb = SharedBuilder();
    sb.clear();
    // The sums are stored in locals because SummaryLine takes the address of its memory argument.
    const std::int64_t textureMemory = MemoryOf(_textureInfos);
    const std::int64_t shaderMemory = MemoryOf(_shaderInfos);
    const std::int64_t audioMemory = MemoryOf(_audioInfos);
    const std::int64_t meshMemory = MemoryOf(_meshInfos);
    const std::int64_t materialMemory = MemoryOf(_materialInfos);
    const auto line = [&sb](const std::string& text) {
        sb += text;
        sb += kLineEnd;
    };
    line(SummaryLine("Texture", CountOf(_textureInfos), &textureMemory, asDiff));
    line(SummaryLine("Shader", CountOf(_shaderInfos), &shaderMemory, asDiff));
    line(SummaryLine("AudioClip", CountOf(_audioInfos), &audioMemory, asDiff));
    line(SummaryLine("Mesh", CountOf(_meshInfos), &meshMemory, asDiff));
    line(SummaryLine("Material", CountOf(_materialInfos), &materialMemory, asDiff));
    line(SummaryLine("SceneObject", _totalGameObjects, nullptr, asDiff));
    // This is the engine's own object count, not the sum of the five kinds above, so the two need
    // not agree.
    line(SummaryLine("All", _totalAssets, nullptr, asDiff));
    sb += kLineEnd;
    AppendSection(sb, "Texture", _textureInfos, asDiff);
    AppendSection(sb, "Shader", _shaderInfos, asDiff);
    AppendSection(sb, "AudioClip", _audioInfos, asDiff);
    AppendSection(sb, "Mesh", _meshInfos, asDiff);
    AppendSection(sb, "Material", _materialInfos, asDiff);
    // Returns a copy, so the caller's text is untouched when the next report reuses the buffer.
    return sb;
}

// ---------------------------------------------------------------------------------------------
// Census, slots and differences

template <typename TAsset, typename TInfo>
AssetLogger::InfoArray<AssetLogger::AssetInfo<TAsset>> AssetLogger::GetAssetInfos() {
    InfoArray<AssetInfo<TAsset>> infos;
    // Every asset is checked against the entries found so far, so the cost grows with the number
    // of assets times the number of distinct ones.
    for (const TAsset* asset : engine::Object::FindObjectsOfTypeAll<TAsset>()) {
        TryAddAssetToAssetInfo<TAsset, TInfo>(*asset, infos);
    }
    // Sorting has to wait until all assets are counted, because the count is part of an entry's
    // weight.
    SortLargestFirst(infos);
    return infos;
}

template <typename TAsset, typename TInfo>
void AssetLogger::TryAddAssetToAssetInfo(const TAsset& asset, InfoArray<AssetInfo<TAsset>>& assetInfos) {
    // The first entry that accepts the asset takes it, and the asset's other details are dropped.
    for (const auto& info : assetInfos) {
        if (info->DoesAssetBelong(asset)) {
            ++info->_count;
            return;
        }
    }
    // The count is not set here: the entry relies on its initial _count to stand for this first
    // asset.
    auto info = std::make_shared<TInfo>();
    info->Init(asset);
    assetInfos.push_back(std::move(info));
}

// Returns nullptr when the other list has no such entry, which GetDifference reads as a count of
// zero.
template <typename TAsset>
std::shared_ptr<AssetLogger::AssetInfo<TAsset>> AssetLogger::GetAssetInfoThatMatches(
    const AssetInfo<TAsset>& assetInfo, const InfoArray<AssetInfo<TAsset>>& inList) {
    for (const auto& info : inList) {
        if (info->Matches(assetInfo)) return info;
    }
    return nullptr;
}

template <typename TAsset>
AssetLogger::InfoArray<AssetLogger::AssetInfo<TAsset>> AssetLogger::GetDifference(
    const InfoArray<AssetInfo<TAsset>>& assetInfosOld, const InfoArray<AssetInfo<TAsset>>& assetInfosNew) {
    // With A×3, B×1, C×2 before and A×5, C×2, D×4 now, the result is A +2, B -1 and D +4; C has
    // not changed and is left out.
    InfoArray<AssetInfo<TAsset>> diff;
    // This pass finds what changed or vanished; a vanished entry has a count of 0 now.
    for (const auto& old : assetInfosOld) {
        const auto now = GetAssetInfoThatMatches(*old, assetInfosNew);
        const int countNow = now != nullptr ? now->_count : 0;
        if (countNow == old->_count) continue;
        // Works on a clone because the count is about to be overwritten, and the original still
        // belongs to the saved snapshot.
        auto changed = old->GetClone();
        changed->_count = countNow - old->_count;
        diff.push_back(std::move(changed));
    }
    for (const auto& now : assetInfosNew) {
        // Adds just the entries that are new, since the others were handled above and would appear
        // twice. The clone keeps its full count, which is the growth from zero.
        if (GetAssetInfoThatMatches(*now, assetInfosOld) == nullptr) diff.push_back(now->GetClone());
    }
    SortLargestFirst(diff);
    return diff;
}

// Instantiates the four member templates for one kind, because their bodies are visible in this
// source file alone. The matching and the difference work through the base entry, so they need the
// asset type but not the kind's class.
#define ISLE_ASSET_LOGGER_KIND(TAsset, TInfo)                                                                    \
    template AssetLogger::InfoArray<AssetLogger::AssetInfo<TAsset>> AssetLogger::GetAssetInfos<TAsset, TInfo>(); \
    template void AssetLogger::TryAddAssetToAssetInfo<TAsset, TInfo>(const TAsset&,                              \
                                                                     InfoArray<AssetInfo<TAsset>>&);             \
    template std::shared_ptr<AssetLogger::AssetInfo<TAsset>> AssetLogger::GetAssetInfoThatMatches<TAsset>(      \
        const AssetInfo<TAsset>&, const InfoArray<AssetInfo<TAsset>>&);                                          \
    template AssetLogger::InfoArray<AssetLogger::AssetInfo<TAsset>> AssetLogger::GetDifference<TAsset>(          \
        const InfoArray<AssetInfo<TAsset>>&, const InfoArray<AssetInfo<TAsset>>&);

// The pairs must be the same as those used in CreateSnapshot. A new kind needs a line here, one
// among the AssetInfo instantiations and a list in Snapshot.
ISLE_ASSET_LOGGER_KIND(engine::Texture, AssetLogger::AssetInfo_Texture)
ISLE_ASSET_LOGGER_KIND(engine::Shader, AssetLogger::AssetInfo_Shader)
ISLE_ASSET_LOGGER_KIND(engine::AudioClip, AssetLogger::AssetInfo_AudioClip)
ISLE_ASSET_LOGGER_KIND(engine::Mesh, AssetLogger::AssetInfo_Mesh)
ISLE_ASSET_LOGGER_KIND(engine::Material, AssetLogger::AssetInfo_Material)
#undef ISLE_ASSET_LOGGER_KIND

std::shared_ptr<AssetLogger::Snapshot> AssetLogger::CreateSnapshot() {
    // The constructor stamps the time before the census begins. The entries hold copied values, so
    // the snapshot can outlive the assets it describes.
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->_textureInfos = GetAssetInfos<engine::Texture, AssetInfo_Texture>();
    snapshot->_shaderInfos = GetAssetInfos<engine::Shader, AssetInfo_Shader>();
    snapshot->_audioInfos = GetAssetInfos<engine::AudioClip, AssetInfo_AudioClip>();
    snapshot->_meshInfos = GetAssetInfos<engine::Mesh, AssetInfo_Mesh>();
    snapshot->_materialInfos = GetAssetInfos<engine::Material, AssetInfo_Material>();
    snapshot->_pTotalGameObjects(engine::AssetLibrary::SceneObjectCount());
    snapshot->_pTotalAssets(engine::AssetLibrary::LoadedObjectCount());
    return snapshot;
}

void AssetLogger::SaveSnapshot(int index) {
    // A negative index is ignored without a message, and no census is taken.
    if (index < 0) return;
    auto& saved = SavedSnapshots();
    // Grows the store up to the wanted slot: index 3 on an empty store gives four slots, of which
    // 0 to 2 stay null. The cast comes before the + 1 so that the largest int does not overflow.
    if (saved.size() < static_cast<std::size_t>(index) + 1) saved.resize(static_cast<std::size_t>(index) + 1);
    // Replaces whatever the slot held before.
    saved[static_cast<std::size_t>(index)] = CreateSnapshot();
}

// A null result means either that the index is out of range or that the slot was created by growth
// but not yet filled.
std::shared_ptr<AssetLogger::Snapshot> AssetLogger::GetSavedSnapshot(int index) {
    const auto& saved = SavedSnapshots();
    if (index < 0 || static_cast<std::size_t>(index) >= saved.size()) return nullptr;
    return saved[static_cast<std::size_t>(index)];
}

std::shared_ptr<AssetLogger::Snapshot> AssetLogger::GetDiffWithSavedSnapshot(int savedSnapshotIndex) {
    const auto saved = GetSavedSnapshot(savedSnapshotIndex);
    // Checked before the new census, so an unfilled slot costs next to nothing.
    if (saved == nullptr) return nullptr;
    const auto now = CreateSnapshot();
    auto diff = std::make_shared<Snapshot>();
    // The saved list goes first: the result is now minus then, so positive counts mean growth.
    // Swapping the two would turn every sign round.
    diff->_textureInfos = GetDifference(saved->_textureInfos, now->_textureInfos);
    diff->_shaderInfos = GetDifference(saved->_shaderInfos, now->_shaderInfos);
    diff->_audioInfos = GetDifference(saved->_audioInfos, now->_audioInfos);
    diff->_meshInfos = GetDifference(saved->_meshInfos, now->_meshInfos);
    diff->_materialInfos = GetDifference(saved->_materialInfos, now->_materialInfos);
    // The totals follow the same direction: 120 objects now against 100 saved gives 20.
    diff->_pTotalGameObjects(engine::AssetLibrary::SceneObjectCount() - saved->_pTotalGameObjects());
    diff->_pTotalAssets(engine::AssetLibrary::LoadedObjectCount() - saved->_pTotalAssets());
    return diff;
}

// ---------------------------------------------------------------------------------------------
// Number and text helpers

std::string AssetLogger::GetNumberString(std::int64_t number, const DFormatNumber& formatNumber,
                                         const DFormatString& formatString, bool asDiff) {
    // Runs in two steps, number to text and then text to padded text. Either function may be
    // empty, in which case the plain version is used; callers pass nullptr for that.
    if (asDiff) return FormatNumberAsDiff(number, formatNumber, formatString);
    const std::string text = formatNumber ? formatNumber(number) : DontFormatNumber(number);
    return formatString ? formatString(text) : DontFormatString(text);
}

std::string AssetLogger::FormatNumberAsDiff(std::int64_t number, const DFormatNumber& formatNumber,
                                            const DFormatString& formatString) {
    // The starting values are those for zero: grey with a plus-minus sign. Growth turns red and a
    // decrease white. Zero can turn up in the total lines, while GetDifference leaves out entries
    // that have not changed.
    engine::Color colour(0.5f, 0.5f, 0.5f);
    std::string sign = "\u00B1";
    if (number > 0) {
        colour = engine::Color(1.0f, 0.0f, 0.0f);
        sign = "+";
    } else if (number < 0) {
        colour = engine::Color(1.0f, 1.0f, 1.0f);
        sign.clear();  // the number's own text carries the minus
    }
    const std::string text = sign + (formatNumber ? formatNumber(number) : DontFormatNumber(number));
    // The padding is applied before the colour tags are put round it, so their characters do not
    // count towards the column width. With a width of 6, 5 becomes "    +5" inside the tags.
    return "<color=" + Extensions::ToRGBHash(colour) + ">" + (formatString ? formatString(text) : text) + "</color>";
}

std::string AssetLogger::DontFormatNumber(std::int64_t number) { return engine::Format::ToString(number); }

// A null texture gives an empty string, because both casts then yield null. The same goes for a
// format without a case; since the format helps to group textures, all such formats count as
// equal.
std::string AssetLogger::GetTextureFormat(const engine::Texture* texture) {
    if (const auto* rt = dynamic_cast<const engine::RenderTexture*>(texture)) {
        switch (rt->format()) {
            case engine::RenderTextureFormat::ARGB32: return "ARGB32";
            case engine::RenderTextureFormat::Depth: return "Depth";
            case engine::RenderTextureFormat::ARGBHalf: return "ARGBHalf";
        }
        return "";
    }
    if (const auto* t = dynamic_cast<const engine::Texture2D*>(texture)) {
        switch (t->format()) {
            case engine::TextureFormat::RGBA32: return "RGBA32";
        }
    }
    return "";
}

// The time is written with dots because Windows does not allow colons in file names. It is exact
// to the second, so two reports within one second get the same name.
std::string AssetLogger::GetReportFileName(const engine::DateTime& time) {
    return "asset_report_" + time.ToString("dd-MM-yy_HH.mm.ss") + ".txt";
}

// Pads by characters, not bytes, and text that is already too wide comes back whole instead of
// being cut. The test for missing > 0 also keeps a negative number from being cast to a huge
// length.
std::string AssetLogger::PadLeft(const std::string& text, int width) {
    const int missing = width - CharCount(text);
    return missing > 0 ? std::string(static_cast<std::size_t>(missing), ' ') + text : text;
}

// "Texture:" has 8 characters, so a width of 12 adds four spaces after it.
std::string AssetLogger::PadRight(const std::string& text, int width) {
    const int missing = width - CharCount(text);
    return missing > 0 ? text + std::string(static_cast<std::size_t>(missing), ' ') : text;
}
