/*
 * Checks a typed value that sits between a caller and a save-data group, reading and writing
 * through delegates supplied at construction. It skips writes that change nothing, can start from
 * a cached value without reading, and returns to its default after deletion.
 */
#include "services/SaveDataValue.h"

#include "engine/prefs/Prefs.h"
#include "tests/services/SaveDataTestSupport.h"

using engine::Prefs;
using TavikEngine::SaveData::ISaveDataGroup;
using TavikEngine::SaveData::SaveDataFacade;
using TavikEngine::SaveData::SaveDataValue;

namespace {

class SaveDataValueTest : public savedata_test::SaveDataTest {};

TEST_F(SaveDataValueTest, ANamedGroupsValueReadsThePrefixedKeyAndSkipsEqualWrites) {
    std::shared_ptr<ISaveDataGroup> group = SaveDataFacade::CreateSaveDataGroup("g");
    group->SetInt("level", 4);
    int writes = 0;
    // The lambdas share ownership of the group, so it lives as long as level does. The counter is
    // held by reference and must outlive level.
    SaveDataValue<int> level(
        "level", [group](const std::string& k, int d) { return group->GetInt(k, d); },
        [group, &writes](const std::string& k, int v) {
            ++writes;
            group->SetInt(k, v);
        },
        1, std::string("g"));
    EXPECT_EQ(level._pValue(), 4);
    // Equal to the value just read, so the setter is not called; the later 5 raises the count to
    // 1.
    level._pValue(4);
    EXPECT_EQ(writes, 0);
    level._pValue(5);
    EXPECT_EQ(writes, 1);
    // The group stores "level" under its own name and an underscore.
    EXPECT_EQ(Prefs::GetInt("g_level"), 5);
    level.Delete();
    EXPECT_FALSE(Prefs::HasKey("g_level"));
    EXPECT_EQ(level._pValue(), 1);
}

// The store holds "stored", so getting "cached" shows that the getter was not used. No group name
// is passed, and Delete still removes the key from the global group.
TEST_F(SaveDataValueTest, ACachedValueIsUsedWithoutReadingAndTheGlobalGroupServesByDefault) {
    SaveDataFacade::SetString("name", "stored");
    auto name = SaveDataValue<std::string>::Cached(
        std::string("cached"), std::string("name"),
        SaveDataValue<std::string>::DGetValue([](const std::string& k, std::string d) { return SaveDataFacade::GetString(k, d); }),
        SaveDataValue<std::string>::DSetValue([](const std::string& k, std::string v) { SaveDataFacade::SetString(k, v); }),
        std::string("none"));
    EXPECT_EQ(name._pValue(), "cached");
    name.Delete();
    EXPECT_EQ(name._pValue(), "none");
    EXPECT_FALSE(SaveDataFacade::HasKey("name"));
}

}  // namespace
