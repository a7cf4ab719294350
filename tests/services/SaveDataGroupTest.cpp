/*
 * Runs the global save-data group through its facade and directly, comparing raw Prefs entries,
 * the group's in-memory key list and the captured log. The group keeps the names and types of its
 * keys in one Prefs string under "SDGKLK", and that key is an entry of its own list. A facade
 * write passes through the group, which updates the list when needed and stores the value. Direct
 * Prefs writes stand for data the group has not seen. Start-up tests seed Prefs before first
 * touching the group, because the stored list is read when the group initialises.
 */
#include "services/SaveDataGroup.h"

#include <limits>
#include <stdexcept>

#include "engine/prefs/Prefs.h"
#include "services/SaveDataFacade.h"
#include "tests/services/SaveDataTestSupport.h"

using engine::LogType;
using engine::Prefs;
using TavikEngine::SaveData::SaveDataFacade;
using TavikEngine::SaveData::SaveDataGroup;
using Type = SaveDataGroup::EValueType;

namespace {

class SaveDataGroupTest : public savedata_test::SaveDataTest {
protected:
    // Reaching the group can be what initialises it, so seeds for a start-up test must be in Prefs
    // before this is called.
    static SaveDataGroup& Global() { return *SaveDataFacade::_pGlobalData(); }
    // Renders the in-memory list as "key:TYPE" in list order. This is separate from the stored
    // "SDGKLK" text, which can lag behind when only a type changes.
    static std::vector<std::string> Listed(const SaveDataGroup& group) {
        std::vector<std::string> keys;
        for (const auto& kd : group._pKeyDataList()) keys.push_back(kd->_key + ":" + SaveDataGroup::EValueTypeName(kd->_valueType));
        return keys;
    }
};

// The first write changes the list twice: once for playerX, and once more because saving the list
// is itself a string write to a key not yet listed. The second key, chunk_15-30, then costs a
// single change.
TEST_F(SaveDataGroupTest, TheKeyListGrowsWithEveryNewKeyAndNamesItself) {
    SaveDataFacade::SetFloat("playerX", 1.0f);
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "playerX:FLOAT;SDGKLK:STRING");
    SaveDataFacade::SetDouble("chunk_15-30", 12.5);
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "playerX:FLOAT;SDGKLK:STRING;chunk_15-30:DOUBLE");
    SaveDataFacade::SetFloat("playerX", 2.0f);  // a known key: no list write
    // Comparing the whole log in order, not searching it, makes an extra list write fail the test,
    // including one caused by the repeated playerX write.
    EXPECT_EQ(Infos(), (std::vector<std::string>{
                           "[SaveDataFacade] InitDefaultBackend: PlayerPrefs",
                           "[SaveDataGroup(global)] InitKeyData",
                           "[SaveDataGroup(global)] OnKeyListChanged: playerX:FLOAT",
                           "[SaveDataGroup(global)] OnKeyListChanged: playerX:FLOAT;SDGKLK:STRING",
                           "[SaveDataGroup(global)] OnKeyListChanged: playerX:FLOAT;SDGKLK:STRING;chunk_15-30:DOUBLE",
                       }));
    // A float is read back through the float getter of Prefs, while a double is kept as text, here
    // "12.5".
    EXPECT_EQ(Prefs::GetFloat("playerX"), 2.0f);
    EXPECT_EQ(Prefs::GetString("chunk_15-30"), "12.5");
}

// Of the five listed entries, a and SDGKLK survive. The entry gone has a valid type but no stored
// value, so it is removed; b and c name types that do not exist, so they are skipped while the
// list is parsed. The shortened list is then written back.
TEST_F(SaveDataGroupTest, StartUpDropsGoneAndUnknownEntriesAndRewritesTheList) {
    Prefs::SetString("SDGKLK", "a:INT;gone:FLOAT;b:BOGUS;c:null;SDGKLK:STRING");
    Prefs::SetInt("a", 4);
    Prefs::SetInt("b", 5);
    SaveDataGroup& global = Global();
    EXPECT_EQ(Listed(global), (std::vector<std::string>{"a:INT", "SDGKLK:STRING"}));
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "a:INT;SDGKLK:STRING");
    const std::string tag = "[SaveDataGroup(global)] ";
    EXPECT_TRUE(Logged(LogType::Log, tag + "InitKeyData: a:INT;gone:FLOAT;b:BOGUS;c:null;SDGKLK:STRING"));
    EXPECT_TRUE(Logged(LogType::Error, tag + "DeserializeKeyList: Failed to find value type data for deserialized value type: BOGUS"));
    EXPECT_TRUE(Logged(LogType::Error, tag + "DeserializeKeyList: Failed to find value type data for deserialized value type: null"));
    // The number is the zero-based position in the list: a is at 0, gone at 1.
    EXPECT_TRUE(Logged(LogType::Log, tag + "RemoveKeyData: gone @ 1"));
    // The skipped pair's value is still there and is adopted when asked for.
    EXPECT_EQ(global.GetInt("b", 0), 5);
}

// The piece "broken" has no colon, so parsing stops there. The entry a was already delivered and
// stays, b is never reached, and the list key is added because the kept part lacked it.
TEST_F(SaveDataGroupTest, ADamagedKeyListKeepsWhatCameBeforeTheDamage) {
    Prefs::SetString("SDGKLK", "a:INT;broken;b:INT");
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_EQ(Listed(Global()), (std::vector<std::string>{"a:INT", "SDGKLK:STRING"}));
    EXPECT_TRUE(Logged(LogType::Error,
                       "[SaveDataGroup(global)] DeserializeKeyList: Damaged key list, kept the keys before the damage: "
                       "a:INT;broken;b:INT"));
    // Losing its list entry does not lose the value: b is still in Prefs and is found when asked
    // for.
    EXPECT_EQ(SaveDataFacade::GetInt("b"), 2);
}

// A lookup of an unlisted key falls through to Prefs. If a value exists, the key joins the list as
// UNKNOWN, since its type cannot be told from the lookup, and the list is saved. The first typed
// write then settles the type in memory.
TEST_F(SaveDataGroupTest, AStoredKeyMissingFromTheListIsAdoptedAsUnknown) {
    SaveDataFacade::SetInt("known", 1);
    Prefs::SetInt("legacy", 7);  // written by an older build, never listed
    EXPECT_TRUE(SaveDataFacade::HasKey("legacy"));
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "known:INT;SDGKLK:STRING;legacy:UNKNOWN");
    EXPECT_EQ(SaveDataFacade::GetInt("legacy"), 7);
    // Emptying the capture here limits the later check for no info messages to the SetInt that
    // follows, leaving out the messages from adoption.
    engine::Log::ClearCaptured();
    SaveDataFacade::SetInt("legacy", 8);  // takes the type without a list rewrite
    EXPECT_EQ(Listed(Global()).back(), "legacy:INT");
    EXPECT_TRUE(Infos().empty());
    // A key found neither in the list nor in Prefs is not adopted.
    EXPECT_FALSE(SaveDataFacade::HasKey("never"));
}

// The list starts as a, SDGKLK, b. Writing a float to a logs the mismatch but still goes through:
// the INT entry is taken out and a FLOAT entry is appended, giving SDGKLK, b, a. List order
// therefore reflects the latest change of type, not only first use.
TEST_F(SaveDataGroupTest, AWriteOfAnotherTypeLogsTheMismatchAndMovesTheKeyToTheEnd) {
    SaveDataFacade::SetInt("a", 1);
    SaveDataFacade::SetInt("b", 2);
    SaveDataFacade::SetFloat("a", 2.5f);
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] EnsureKeyData: Value type mismatch for key: a(INT != FLOAT)"));
    EXPECT_EQ(Listed(Global()), (std::vector<std::string>{"SDGKLK:STRING", "b:INT", "a:FLOAT"}));
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "SDGKLK:STRING;b:INT;a:FLOAT");
    EXPECT_EQ(SaveDataFacade::GetFloat("a"), 2.5f);
    // Reads do not compare types: the int getter of a float key gives its default.
    EXPECT_EQ(SaveDataFacade::GetInt("a", -1), -1);
}

// The colon and semicolon divide the stored key list, so a key containing one could not be read
// back from it. Setters throw before anything reaches Prefs; the getter does not throw and returns
// its default, here 3.
TEST_F(SaveDataGroupTest, KeysWithListSeparatorsAreAProgrammingErrorForEverySetter) {
    for (const char* key : {"a:b", "a;b"}) {
        EXPECT_THROW(SaveDataFacade::SetBool(key, true), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetInt(key, 1), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetLong(key, 1), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetULong(key, 1), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetFloat(key, 1), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetDouble(key, 1), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetString(key, "x"), std::invalid_argument);
        EXPECT_THROW(SaveDataFacade::SetDateTime(key, engine::DateTime()), std::invalid_argument);
        EXPECT_EQ(SaveDataFacade::GetInt(key, 3), 3);
        EXPECT_FALSE(Prefs::HasKey(key));
    }
}

// Values are checked twice, as stored in Prefs and as read back. A bool becomes the int 1, while
// the 64-bit integers and the date become text. Changing one of these stored forms would make
// existing saves unreadable.
TEST_F(SaveDataGroupTest, EveryTypeRoundTripsThroughTheGroup) {
    const engine::DateTime when(2025, 1, 2, 3, 4, 5);
    SaveDataFacade::SetBool("bool", true);
    // This value needs more than 32 bits, so a path through a plain int would lose it. The ulong
    // below is the largest possible, which a signed 64-bit path could not hold.
    SaveDataFacade::SetLong("long", -5'000'000'000);
    SaveDataFacade::SetULong("ulong", std::numeric_limits<std::uint64_t>::max());
    SaveDataFacade::SetDouble("double", 1234.5);
    SaveDataFacade::SetString("string", "h\xC3\xA9llo");
    SaveDataFacade::SetDateTime("date", when);
    EXPECT_EQ(Prefs::GetInt("bool"), 1);
    EXPECT_EQ(Prefs::GetString("long"), "-5000000000");
    EXPECT_EQ(Prefs::GetString("ulong"), "18446744073709551615");
    // The date text puts the month before the day: 2 January 2025 is written 01/02/2025.
    EXPECT_EQ(Prefs::GetString("date"), "01/02/2025 03:04:05");
    EXPECT_TRUE(SaveDataFacade::GetBool("bool"));
    EXPECT_EQ(SaveDataFacade::GetLong("long"), -5'000'000'000);
    EXPECT_EQ(SaveDataFacade::GetULong("ulong"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(SaveDataFacade::GetDouble("double"), 1234.5);
    EXPECT_EQ(SaveDataFacade::GetString("string"), "h\xC3\xA9llo");
    EXPECT_EQ(SaveDataFacade::GetDateTime("date"), when);
}

// The list before deletion is a, SDGKLK, b, so removing a leaves the list key first. The stored
// list is rewritten after a single deletion.
TEST_F(SaveDataGroupTest, DeleteKeyAndDeleteAllClearValuesAndTheList) {
    SaveDataFacade::SetInt("a", 1);
    SaveDataFacade::SetInt("b", 2);
    SaveDataFacade::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "SDGKLK:STRING;b:INT");
    SaveDataFacade::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    // Rewriting the list after clearing would create this key again, so its absence also shows
    // that no such write followed.
    EXPECT_FALSE(Prefs::HasKey("SDGKLK"));  // the list key is a listed key like the others
    EXPECT_TRUE(Global()._pKeyDataList().empty());
    EXPECT_TRUE(Logged(LogType::Log, "[SaveDataGroup(global)] RemoveAllKeyData"));
}

// SetValue parses text according to the type it is given and reports failure by returning false
// and logging, leaving the earlier value in place. SerializeEntry does the reverse, producing
// "key|TYPE|value".
TEST_F(SaveDataGroupTest, DebugEntriesShowAndEditValuesAsInvariantText) {
    SaveDataGroup& g = Global();
    SaveDataFacade::SetInt("coins", 5);
    EXPECT_EQ(g.SerializeEntry("coins"), "coins|INT|5");
    const auto* ulongType = SaveDataGroup::GetValueTypeData(Type::ULONG);
    EXPECT_TRUE(g.SetValue("big", "18446744073709551615", *ulongType));
    EXPECT_EQ(g.GetValue("big", *ulongType), "18446744073709551615");
    const auto* doubleType = SaveDataGroup::GetValueTypeData(Type::DOUBLE);
    EXPECT_TRUE(g.SetValue("cost", "1234.5", *doubleType));
    EXPECT_EQ(g.SerializeEntry("cost"), "cost|DOUBLE|1234.5");
    const auto* intType = SaveDataGroup::GetValueTypeData(Type::INT);
    EXPECT_FALSE(g.SetValue("coins", "lots", *intType));
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] SetValue: Failed to parse value as int: lots"));
    // A minus sign must be refused for ulong, not wrapped round to the largest value, which big
    // already holds.
    EXPECT_FALSE(g.SetValue("big", "-1", *ulongType));
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] SetValue: Failed to parse value as ulong: -1"));
    // Bool text is accepted in any mix of case here but is always written back as "True" in the
    // entry.
    EXPECT_TRUE(g.SetValue("flag", "tRuE", *SaveDataGroup::GetValueTypeData(Type::BOOL)));
    EXPECT_EQ(g.SerializeEntry("flag"), "flag|BOOL|True");
    EXPECT_TRUE(g.SetValue("when", "03/07/2024 21:05:03", *SaveDataGroup::GetValueTypeData(Type::DATE_TIME)));
    EXPECT_EQ(g.SerializeEntry("when"), "when|DATE_TIME|03/07/2024 21:05:03");

    // Writing past the group gives it a key without a known type, the case that cannot be turned
    // into text.
    Prefs::SetInt("stray", 1);
    EXPECT_EQ(g.SerializeEntry("stray"), std::nullopt);  // adopted as UNKNOWN: no text form
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] GetValue: Unexpected value type: UNKNOWN"));
    EXPECT_TRUE(Logged(LogType::Log, "[SaveDataGroup(global)] SerializeEntry: Failed to get value string for key: stray"));
    // The text follows list order, with the key list itself as one of the lines. The failed edits
    // changed nothing, so coins is still 5, and stray is left out without stopping the others.
    EXPECT_EQ(g.Serialize(),
              "coins|INT|5\n"
              "SDGKLK|STRING|coins:INT;SDGKLK:STRING;big:ULONG;cost:DOUBLE;flag:BOOL;when:DATE_TIME;stray:UNKNOWN\n"
              "big|ULONG|18446744073709551615\ncost|DOUBLE|1234.5\nflag|BOOL|True\n"
              "when|DATE_TIME|03/07/2024 21:05:03\n");
    // Positions count from zero over the full list, so stray, the seventh key, is reported as 6.
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] Serialize: Failed to serialize entry: 6: stray"));
}

// Only the first two bars divide an entry; everything after them belongs to the value.
// "motto|STRING|a|b|c" therefore gives the value "a|b|c".
TEST_F(SaveDataGroupTest, EntryLinesReadBackWithBarsInTheValue) {
    SaveDataGroup& g = Global();
    std::string key, value;
    const SaveDataGroup::ValueTypeData* type = nullptr;
    ASSERT_TRUE(SaveDataGroup::DeserializeEntry("motto|STRING|a|b|c", key, type, value));
    EXPECT_EQ(key, "motto");
    EXPECT_EQ(value, "a|b|c");
    // One text mixes the line endings CR LF, CR and LF, and must yield three entries with no empty
    // ones between them. The last has no bar and fails, but the two before it have already been
    // applied.
    g.Deserialize("n|INT|3\r\nmotto|STRING|x|y\rbad\n");
    EXPECT_EQ(SaveDataFacade::GetInt("n"), 3);
    EXPECT_EQ(SaveDataFacade::GetString("motto"), "x|y");
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup] DeserializeEntry: Failed to find key string in entry: bad"));
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] Deserialize: Failed to deserialize entry: bad"));
    // An unknown type name and an empty one are told apart: the first fails in the type lookup,
    // the second, in "k||1", is reported as a missing type string.
    EXPECT_FALSE(SaveDataGroup::DeserializeEntry("k|NOPE|1", key, type, value));
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup] DeserializeEntry: Failed to find value type: 'NOPE' for entry 'k|NOPE|1'"));
    EXPECT_FALSE(g.DeserializeEntry("k||1"));
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup] DeserializeEntry: Failed to find value type string in entry: k||1"));
}

}  // namespace
