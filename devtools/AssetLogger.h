#pragma once
// The asset census: what the running game holds of textures, shaders, audio clips, meshes and
// materials, grouped by identical assets with their run-time memory, as a plain-text report.
// Snapshots can be kept in numbered slots and compared with the present state; a difference
// report marks growth red ("+"), shrinkage white and no change grey ("±"). Developer tool,
// run on demand; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine {
class AudioClip;
class Material;
class Mesh;
class Shader;
class Texture;
}  // namespace engine

class AssetLogger {
public:
    using DFormatNumber = std::function<std::string(std::int64_t)>;
    using DFormatString = std::function<std::string(const std::string&)>;

    /// One group of identical assets of one kind: the first asset's name and memory, and how
    /// many there are (in a difference, the signed change in that number).
    template <typename TAssetType>
    class AssetInfo {
    public:
        virtual ~AssetInfo() = default;
        [[nodiscard]] virtual std::string ToString() const { return ToString(false); }
        /// Stores name and memory size of `asset`; returns this info.
        virtual AssetInfo* Init(const TAssetType& asset);
        /// True when `asset` is identical to the group's first asset.
        [[nodiscard]] virtual bool DoesAssetBelong(const TAssetType& asset) const = 0;
        /// True when `other` describes the same group (for differences).
        [[nodiscard]] virtual bool Matches(const AssetInfo& other) const = 0;
        /// Orders by total size, largest first: negative when this one sorts before `other`.
        [[nodiscard]] virtual int CompareTo(const AssetInfo& other) const;
        [[nodiscard]] virtual std::shared_ptr<AssetInfo> GetClone() const = 0;
        /// One report row; `asDiff` colours and signs the count.
        [[nodiscard]] virtual std::string ToString(bool asDiff) const = 0;
        /// What the sort weighs per asset: memory in bytes (audio clips: length in seconds).
        [[nodiscard]] virtual float SizeForComparison() const { return static_cast<float>(_memSize); }

        /// "name: " and the name, or "[no name]" when it is empty.
        [[nodiscard]] std::string NameString() const;
        /// The count as "  1 x" (padded to 5), or coloured and signed padded to 6 as a difference.
        [[nodiscard]] std::string GetCountString(bool asDiff) const;
        /// The memory of one asset of the group, padded to 9; never coloured.
        [[nodiscard]] std::string GetMemSizeString() const;

        std::string _name;
        std::int64_t _memSize = 0;  ///< [Units: bytes] of one asset of the group.
        int _count = 1;

    protected:
        /// Copies count, name and memory into `clone` and returns it.
        std::shared_ptr<AssetInfo> ProcessGetClone(std::shared_ptr<AssetInfo> clone) const;
    };

    class AssetInfo_Texture final : public AssetInfo<engine::Texture> {
    public:
        AssetInfo* Init(const engine::Texture& asset) override;
        [[nodiscard]] bool DoesAssetBelong(const engine::Texture& asset) const override;
        [[nodiscard]] bool Matches(const AssetInfo& other) const override;
        [[nodiscard]] std::shared_ptr<AssetInfo> GetClone() const override;
        [[nodiscard]] std::string ToString(bool asDiff) const override;
        using AssetInfo::ToString;

        std::string _type;                     ///< The concrete texture type ("Texture2D", "RenderTexture").
        std::pair<int, int> _dimensions{0, 0};  ///< Width, height. [Units: pixels]
        std::string _format;
    };

    class AssetInfo_Shader final : public AssetInfo<engine::Shader> {
    public:
        [[nodiscard]] bool DoesAssetBelong(const engine::Shader& asset) const override;
        [[nodiscard]] bool Matches(const AssetInfo& other) const override;
        [[nodiscard]] std::shared_ptr<AssetInfo> GetClone() const override;
        [[nodiscard]] std::string ToString(bool asDiff) const override;
        using AssetInfo::ToString;
    };

    class AssetInfo_AudioClip final : public AssetInfo<engine::AudioClip> {
    public:
        AssetInfo* Init(const engine::AudioClip& asset) override;
        [[nodiscard]] bool DoesAssetBelong(const engine::AudioClip& asset) const override;
        [[nodiscard]] bool Matches(const AssetInfo& other) const override;
        [[nodiscard]] std::shared_ptr<AssetInfo> GetClone() const override;
        [[nodiscard]] std::string ToString(bool asDiff) const override;
        using AssetInfo::ToString;
        [[nodiscard]] float SizeForComparison() const override { return _length; }

        float _length = 0.0f;  ///< [Units: seconds]
        int _channels = 0;
        std::string _loadType;  ///< The load type's name ("DecompressOnLoad", ...).
    };

    class AssetInfo_Mesh final : public AssetInfo<engine::Mesh> {
    public:
        AssetInfo* Init(const engine::Mesh& asset) override;
        [[nodiscard]] bool DoesAssetBelong(const engine::Mesh& asset) const override;
        [[nodiscard]] bool Matches(const AssetInfo& other) const override;
        [[nodiscard]] std::shared_ptr<AssetInfo> GetClone() const override;
        [[nodiscard]] std::string ToString(bool asDiff) const override;
        using AssetInfo::ToString;

        int _vertexCount = 0;
        int _subMeshCount = 0;
    };

    class AssetInfo_Material final : public AssetInfo<engine::Material> {
    public:
        AssetInfo* Init(const engine::Material& asset) override;
        [[nodiscard]] bool DoesAssetBelong(const engine::Material& asset) const override;
        [[nodiscard]] bool Matches(const AssetInfo& other) const override;
        [[nodiscard]] std::shared_ptr<AssetInfo> GetClone() const override;
        [[nodiscard]] std::string ToString(bool asDiff) const override;
        using AssetInfo::ToString;

        std::string _shader;  ///< Name of the material's shader; empty without one.
        int _passCount = 0;
    };

    template <typename TInfo>
    using InfoArray = std::vector<std::shared_ptr<TInfo>>;

    /// The census at one moment (or, as a difference, the changes since a kept one).
    class Snapshot {
    public:
        Snapshot();
        [[nodiscard]] std::string ToString() const { return ToString(false); }
        /// The report: seven summary lines, then one section per asset kind. Lines end "\n".
        [[nodiscard]] std::string ToString(bool asDiff) const;

        [[nodiscard]] int _pTotalGameObjects() const { return _totalGameObjects; }
        void _pTotalGameObjects(int value) { _totalGameObjects = value; }
        [[nodiscard]] int _pTotalAssets() const { return _totalAssets; }
        void _pTotalAssets(int value) { _totalAssets = value; }

        engine::DateTime _timeStamp;  ///< Local time of construction.
        InfoArray<AssetInfo<engine::Texture>> _textureInfos;
        InfoArray<AssetInfo<engine::Shader>> _shaderInfos;
        InfoArray<AssetInfo<engine::AudioClip>> _audioInfos;
        InfoArray<AssetInfo<engine::Mesh>> _meshInfos;
        InfoArray<AssetInfo<engine::Material>> _materialInfos;

    private:
        int _totalGameObjects = 0;
        int _totalAssets = 0;
    };

    /// A census of the present state.
    [[nodiscard]] static std::shared_ptr<Snapshot> CreateSnapshot();
    /// Keeps a new census in slot `index`, growing the slot list with empty slots. [Limit: >= 0]
    static void SaveSnapshot(int index);
    /// The snapshot in slot `index`; null for a negative index, one past the list or an empty slot.
    [[nodiscard]] static std::shared_ptr<Snapshot> GetSavedSnapshot(int index);
    /// The changes from slot `savedSnapshotIndex` to the present state; null without that snapshot.
    [[nodiscard]] static std::shared_ptr<Snapshot> GetDiffWithSavedSnapshot(int savedSnapshotIndex);

    /// Groups every loaded `TAsset` into `TInfo`s, largest total first.
    template <typename TAsset, typename TInfo>
    [[nodiscard]] static InfoArray<AssetInfo<TAsset>> GetAssetInfos();
    /// Counts `asset` into the first group it belongs to, or appends a new group.
    template <typename TAsset, typename TInfo>
    static void TryAddAssetToAssetInfo(const TAsset& asset, InfoArray<AssetInfo<TAsset>>& assetInfos);
    /// The first info of `inList` that matches `assetInfo`, or null.
    template <typename TAsset>
    [[nodiscard]] static std::shared_ptr<AssetInfo<TAsset>> GetAssetInfoThatMatches(
        const AssetInfo<TAsset>& assetInfo, const InfoArray<AssetInfo<TAsset>>& inList);
    /// The groups whose counts changed from `assetInfosOld` to `assetInfosNew` (counts only).
    template <typename TAsset>
    [[nodiscard]] static InfoArray<AssetInfo<TAsset>> GetDifference(const InfoArray<AssetInfo<TAsset>>& assetInfosOld,
                                                                    const InfoArray<AssetInfo<TAsset>>& assetInfosNew);

    /// formatString(formatNumber(number)), or as a difference in colour markup with its sign.
    /// Missing callbacks use DontFormatNumber and DontFormatString.
    [[nodiscard]] static std::string GetNumberString(std::int64_t number, const DFormatNumber& formatNumber,
                                                     const DFormatString& formatString, bool asDiff);
    /// "<color=#FF0000>" + formatString("+" + text) + "</color>" above 0, white below, grey "±" at 0.
    [[nodiscard]] static std::string FormatNumberAsDiff(std::int64_t number, const DFormatNumber& formatNumber,
                                                        const DFormatString& formatString);
    [[nodiscard]] static std::string DontFormatNumber(std::int64_t number);
    [[nodiscard]] static std::string DontFormatString(const std::string& str) { return str; }

    /// The name of the texture's pixel format; empty for other texture types and for none.
    [[nodiscard]] static std::string GetTextureFormat(const engine::Texture* texture);
    /// The report file name for `time`: "asset_report_dd-MM-yy_HH.mm.ss.txt".
    [[nodiscard]] static std::string GetReportFileName(const engine::DateTime& time);

    /// `text` padded with blanks to `width` characters (a UTF-8 "±" counts one); never cut.
    [[nodiscard]] static std::string PadLeft(const std::string& text, int width);
    [[nodiscard]] static std::string PadRight(const std::string& text, int width);
};
