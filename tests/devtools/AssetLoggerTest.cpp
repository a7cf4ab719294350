// The asset census: grouping, report layout, slots and difference reports.

#include "devtools/AssetLogger.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Utils.h"

namespace {


// Builds on a test runtime, so assets created in a test are real engine objects that the census
// can find. The helpers cut a report into lines and make meshes of a chosen size.
class AssetLoggerTest : public engine::testing::RuntimeTest {
protected:
    // The group of the census kind named `name`, or null.
    template <typename TInfos>
    static typename TInfos::value_type Find(const TInfos& infos, const std::string& name) {
        for (const auto& info : infos) {
            if (info->_name == name) return info;
        }
        return nullptr;
    }

    // Returns only text that is closed by a newline; a remainder after the last one is dropped.
    // "a\nb" gives just "a", so the line counts below also prove that a report ends in a newline.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    // The vertices are all default values, since only their number matters here. The returned
    // pointer keeps the mesh alive: the difference test resets one to make its group vanish from
    // the census.
    static std::shared_ptr<engine::Mesh> MeshOf(const std::string& name, int vertices) {
        auto mesh = engine::Mesh::Create(name);
        mesh->vertices(std::vector<engine::Vector3>(static_cast<std::size_t>(vertices)));
        mesh->subMeshCount(1);
        return mesh;
    }
};

// All three textures share a name, so the name alone must not decide the grouping: the two 8x4
// ones form one group and the 8x8 one stands by itself.
TEST_F(AssetLoggerTest, IdenticalAssetsFormOneGroupCountedAtTheFirstOnesSize) {
    // The pointers stay in scope until the end of the test, so the textures are still alive when
    // the snapshot is taken.
    auto a = engine::Texture2D::Create(8, 4, "Tile");
    auto b = engine::Texture2D::Create(8, 4, "Tile");
    auto other = engine::Texture2D::Create(8, 8, "Tile");
    const auto snapshot = AssetLogger::CreateSnapshot();

    int groups = 0;
    for (const auto& info : snapshot->_textureInfos) {
        // The census covers whatever textures exist, so groups with other names are passed over.
        if (info->_name != "Tile") continue;
        ++groups;
        // The list holds the common base type, and the texture's own fields need the cast. The
        // assertion stops the test before a failed cast is dereferenced.
        const auto* texture = dynamic_cast<const AssetLogger::AssetInfo_Texture*>(info.get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->_type, "Texture2D");
        EXPECT_EQ(texture->_format, "RGBA32");
        if (texture->_dimensions == std::make_pair(8, 4)) { EXPECT_EQ(info->_count, 2); }
        if (texture->_dimensions == std::make_pair(8, 8)) { EXPECT_EQ(info->_count, 1); }
    }
    // Guards the loop above, whose checks would pass without running if no group of that name were
    // found.
    EXPECT_EQ(groups, 2);
    // Largest total first: the 8x8 (256 bytes) and the pair of 8x4 (2 x 128) weigh the same;
    // each group's total is at least that of the group after it.
    for (std::size_t i = 1; i < snapshot->_textureInfos.size(); ++i) {
        const auto& prev = snapshot->_textureInfos[i - 1];
        const auto& next = snapshot->_textureInfos[i];
        EXPECT_GE(prev->SizeForComparison() * prev->_count, next->SizeForComparison() * next->_count);
    }
}

// A clip is compared by the length of one clip in seconds: with a count of 3 and a memory size of
// 1 the result is still 2.5, neither 7.5 nor 1.
TEST_F(AssetLoggerTest, AudioClipsThatDifferOnlyInLoadTypeShareAGroupAndSortBySeconds) {
    AssetLogger::AssetInfo_AudioClip info;
    info._length = 2.5f;
    info._count = 3;
    info._memSize = 1;
    EXPECT_FLOAT_EQ(info.SizeForComparison(), 2.5f);
    AssetLogger::AssetInfo_AudioClip other = info;
    other._loadType = "Streaming";
    EXPECT_TRUE(info.Matches(other));
    // The load types still differ here, so with the earlier match proved, the channel count alone
    // breaks this one.
    other._channels = 2;
    EXPECT_FALSE(info.Matches(other));
}

// The expected rows are written out in full, so a change to any column width or label fails here.
// The count is padded to three characters, and a size in B is followed by one more blank than a
// size in KB, which keeps the next column aligned.
TEST_F(AssetLoggerTest, RowsOfEachKindFollowTheirColumnLayout) {
    AssetLogger::AssetInfo_Mesh mesh;
    mesh._name = "Cube";
    // 2048 / 1024 = 2.0 gives "2.0 KB"; the 1536 of the texture below gives "1.5 KB".
    mesh._memSize = 2048;
    mesh._vertexCount = 24;
    mesh._subMeshCount = 1;
    EXPECT_EQ(mesh.ToString(), "  1 x    2.0 KB vertexCount: 24    subMeshCount: 1    name: Cube");

    AssetLogger::AssetInfo_Texture texture;
    texture._name = "Sand";
    texture._memSize = 1536;
    texture._type = "Texture2D";
    texture._dimensions = {256, 64};
    texture._format = "RGBA32";
    EXPECT_EQ(texture.ToString(false),
              "  1 x    1.5 KB Texture2D       256*64   format: RGBA32         name: Sand");

    AssetLogger::AssetInfo_AudioClip clip;
    clip._length = 1.5f;
    clip._channels = 2;
    clip._loadType = "DecompressOnLoad";
    clip._memSize = 100;
    clip._count = 12;
    // The clip was given no name, so the row ends in the placeholder. The count of 12 fills two of
    // the three count characters and leaves one blank.
    EXPECT_EQ(clip.ToString(false),
              " 12 x  100.0 B  length: 1.5    channels: 2 loadType: DecompressOnLoad   name: [no name]");

    AssetLogger::AssetInfo_Material material;
    material._name = "Grass";
    material._shader = "Standard";
    material._passCount = 1;
    // The label is padded together with the name: "name: Grass" has 11 characters, so 39 blanks
    // follow and the shader column starts at a fixed place for short names.
    EXPECT_EQ(material.ToString(false),
              "  1 x    0.0 B  passCount: 1  " + AssetLogger::PadRight("name: Grass", 50) + " shader: Standard");

    AssetLogger::AssetInfo_Shader shader;
    shader._name = "Standard";
    shader._count = 2;
    // In a difference the count column grows from three to four characters to make room for the
    // sign. The colour tag encloses only the count and its "x"; the size stays plain.
    EXPECT_EQ(shader.ToString(true), "<color=#FF0000>  +2 x</color>    0.0 B  name: Standard");
}

// The pad function must receive the signed number without its tag. If the tag were added first,
// its characters would already exceed the width of 6 and no blanks would be put in; as it is, "+2"
// gets four.
TEST_F(AssetLoggerTest, NumbersAsDifferencesCarryColourAndSignOutsideThePad) {
    const auto pad6 = [](const std::string& s) { return AssetLogger::PadLeft(s, 6); };
    EXPECT_EQ(AssetLogger::GetNumberString(2, nullptr, pad6, true), "<color=#FF0000>    +2</color>");
    EXPECT_EQ(AssetLogger::GetNumberString(-3, nullptr, pad6, true), "<color=#FFFFFF>    -3</color>");
    // "±" is one character wide in the pad, though two bytes in UTF-8.
    EXPECT_EQ(AssetLogger::GetNumberString(0, nullptr, pad6, true), "<color=#7F7F7F>    \u00B10</color>");
    // With the difference flag off, a negative value keeps its ordinary minus and gets no tag, and
    // a null pad function leaves the width alone.
    EXPECT_EQ(AssetLogger::GetNumberString(-7, nullptr, nullptr, false), "-7");
    EXPECT_EQ(AssetLogger::GetNumberString(4096, nullptr, nullptr, true), "<color=#FF0000>+4096</color>");
}

// The snapshot is filled by hand, so the totals do not depend on which assets happen to be alive.
TEST_F(AssetLoggerTest, TheReportHasSevenSummaryLinesThenOneSectionPerKind) {
    AssetLogger::Snapshot snapshot;
    auto texture = std::make_shared<AssetLogger::AssetInfo_Texture>();
    // Half a megabyte, so that the count of 3 gives 1.5 MB: the summary adds size times count, not
    // the size of one texture.
    texture->_memSize = 524288;
    texture->_count = 3;
    texture->_type = "Texture2D";
    snapshot._textureInfos = {texture};
    snapshot._pTotalGameObjects(12);
    snapshot._pTotalAssets(345);

    const auto lines = Lines(snapshot.ToString());
    // The first 8 lines are the seven summary rows and a blank. Each of the five sections adds a
    // header, a blank and two closing blanks, and the single texture row makes the last one: 8 +
    // 20 + 1 = 29.
    ASSERT_EQ(lines.size(), 8u + 5u * 4u + 1u);
    EXPECT_EQ(lines[0], "Texture:         3 (   1.5 MB)");
    EXPECT_EQ(lines[1], "Shader:          0 (   0.0 B )");
    EXPECT_EQ(lines[2], "AudioClip:       0 (   0.0 B )");
    EXPECT_EQ(lines[3], "Mesh:            0 (   0.0 B )");
    EXPECT_EQ(lines[4], "Material:        0 (   0.0 B )");
    EXPECT_EQ(lines[5], "SceneObject:    12");
    EXPECT_EQ(lines[6], "All:           345");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "---------------------------- Texture ----------------------------");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], texture->ToString(false));
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], "---------------------------- Shader ----------------------------");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "");  // an empty kind: header and no rows
    EXPECT_EQ(lines.back(), "");
    // Leaving out the argument must give the plain report, not the difference form.
    EXPECT_EQ(snapshot.ToString(), snapshot.ToString(false));
}

// Nothing is created or released between the save and the comparison. Groups without a change are
// left out of the lists instead of appearing with a count of 0, while the summary still shows
// every total.
TEST_F(AssetLoggerTest, ADifferenceAgainstAnUnchangedStateShowsGreyZerosAndNoRows) {
    AssetLogger::SaveSnapshot(0);
    const auto diff = AssetLogger::GetDiffWithSavedSnapshot(0);
    ASSERT_NE(diff, nullptr);
    const auto lines = Lines(diff->ToString(true));
    EXPECT_EQ(lines[0], "Texture:     <color=#7F7F7F>    \u00B10</color> (<color=#7F7F7F>  \u00B10.0 B </color>)");
    EXPECT_EQ(lines[5], "SceneObject: <color=#7F7F7F>    \u00B10</color>");
    EXPECT_EQ(lines[6], "All:         <color=#7F7F7F>    \u00B10</color>");
    EXPECT_TRUE(diff->_textureInfos.empty());
    EXPECT_TRUE(diff->_meshInfos.empty());
    EXPECT_TRUE(diff->_materialInfos.empty());
}

// The saved state holds one Gone and one Kept. Afterwards Gone is released, two Cubes appear and a
// second Kept is added, so the expected changes are -1, +2 and +1.
TEST_F(AssetLoggerTest, ADifferenceListsGrowthInRedAndVanishedGroupsLastInWhite) {
    auto gone = MeshOf("Gone", 200);
    auto kept = MeshOf("Kept", 3);
    AssetLogger::SaveSnapshot(1);
    // The release must come after the save and before the comparison, otherwise the group would
    // not count as vanished.
    gone.reset();
    auto more1 = MeshOf("Cube", 24);
    auto more2 = MeshOf("Cube", 24);
    // Matches the first Kept, so its group reports the growth of 1 and not the present total of 2.
    auto again = MeshOf("Kept", 3);

    const auto diff = AssetLogger::GetDiffWithSavedSnapshot(1);
    ASSERT_NE(diff, nullptr);
    // Cube leads with 2 x 24 vertices against 3 for Kept. Gone has the largest single mesh, yet
    // its negative count puts it last.
    ASSERT_EQ(diff->_meshInfos.size(), 3u);
    EXPECT_EQ(diff->_meshInfos[0]->_name, "Cube");
    EXPECT_EQ(diff->_meshInfos[0]->_count, 2);
    EXPECT_EQ(diff->_meshInfos[1]->_name, "Kept");
    EXPECT_EQ(diff->_meshInfos[1]->_count, 1);
    EXPECT_EQ(diff->_meshInfos[2]->_name, "Gone");
    EXPECT_EQ(diff->_meshInfos[2]->_count, -1);

    const std::int64_t cubeBytes = diff->_meshInfos[0]->_memSize;
    const std::string report = diff->ToString(true);
    EXPECT_NE(report.find("<color=#FF0000>  +1 x</color> " + diff->_meshInfos[1]->GetMemSizeString() + " vertexCount: 3 "),
              std::string::npos);
    EXPECT_NE(report.find("<color=#FFFFFF>  -1 x</color>"), std::string::npos);
    // The summary's memory is the signed change: two cubes and one more kept in, the big one gone.
    const std::int64_t change = 2 * cubeBytes + diff->_meshInfos[1]->_memSize - diff->_meshInfos[2]->_memSize;
    // The mesh lost has 200 vertices against 2 x 24 + 3 = 51 gained, so memory must fall. The
    // white tag expected below depends on this.
    ASSERT_LT(change, 0);
    // Count and memory take their colours separately: 2 + 1 - 1 = +2 meshes is growth and red,
    // while the memory went down and is white.
    EXPECT_EQ(Lines(report)[3], "Mesh:        <color=#FF0000>    +2</color> (<color=#FFFFFF>" +
                                    AssetLogger::PadLeft(Utils::MemSizeToString(change, "0.0", 2), 9) + "</color>)");
}

// Saving straight to slot 2 leaves slots 0 and 1 empty, and they read as null just like 3 and -1,
// which lie outside the range. The tests above save to 0 and 1, so this one needs the slots to
// start out empty.
TEST_F(AssetLoggerTest, SlotsGrowWithGapsAndMissingSlotsGiveNothing) {
    AssetLogger::SaveSnapshot(2);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(0), nullptr);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(1), nullptr);
    EXPECT_NE(AssetLogger::GetSavedSnapshot(2), nullptr);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(3), nullptr);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(-1), nullptr);
    EXPECT_EQ(AssetLogger::GetDiffWithSavedSnapshot(0), nullptr);

    const auto first = AssetLogger::GetSavedSnapshot(2);
    // Saving to a slot in use puts a new snapshot in it instead of updating the old one in place.
    AssetLogger::SaveSnapshot(2);
    EXPECT_NE(AssetLogger::GetSavedSnapshot(2), first);
}

TEST_F(AssetLoggerTest, UnnamedAssetsAndTextureFormatsRead) {
    AssetLogger::AssetInfo_Shader shader;
    EXPECT_EQ(shader.NameString(), "name: [no name]");
    auto rt = engine::RenderTexture::Create(4, 4, 0);
    auto plain = engine::Texture2D::Create(2, 2);
    EXPECT_EQ(AssetLogger::GetTextureFormat(rt.get()), "ARGB32");
    EXPECT_EQ(AssetLogger::GetTextureFormat(plain.get()), "RGBA32");
    // A null texture gives an empty format text instead of failing.
    EXPECT_EQ(AssetLogger::GetTextureFormat(nullptr), "");
}

// Day 7 and month 3 differ, so swapped fields would show. Single digits are padded to two, the
// year keeps its last two digits, and the time uses dots because Windows does not allow a colon in
// a file name.
TEST_F(AssetLoggerTest, TheReportFileNameCarriesDayMonthYearAndTime) {
    const engine::DateTime time(2026, 3, 7, 9, 5, 2);
    EXPECT_EQ(AssetLogger::GetReportFileName(time), "asset_report_07-03-26_09.05.02.txt");
}

}  // namespace
