/*
 * Loads texts, data assets and templates from a folder of test files and checks the objects
 * returned, the errors logged and how long each object lives. The fixture points the global data
 * path at that folder before each test and back at the assets folder afterwards, so every resource
 * path below is relative to its resources subfolder. Four small asset types feed the loader: three
 * are registered, so files can name them and fill their fields, and one exists only in code. A
 * missing resource has to stay silent while a malformed one has to log an error, so tests look at
 * the captured log as well as at the return value.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Template.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Has one field for each kind of value a file must be able to fill: a number, a reference to
// another asset, a template, a text and a list of texts.
class Tuning : public DataAsset {
public:
    float _gravity = 0.0f;
    // Declared as the base type, yet it may hold a Special: Alpha's reference leads to Gamma,
    // which is one.
    Ref<Tuning> _next;
    Ref<Template> _crate;
    std::string _names;
    std::vector<std::string> _tags;
};

// Derives from Tuning so that tests can ask for the base type and get a derived instance back.
class Special : public Tuning {
public:
    bool _extra = false;
};

// Unrelated to Tuning except through DataAsset, which makes it the wrong type to ask for where a
// Tuning is stored.
class Item : public DataAsset {
public:
    int _price = 0;
};

// Never registered: CreateInstance must still work for it.
class Scratch : public DataAsset {
public:
    // Starts nonzero, so reading 3 shows that the constructor ran.
    int value = 3;
};
}  // namespace

// The string is the full type name, and each field string is the key that asset files use under
// fields. Renaming either one breaks the files that mention it.
ISLE_REGISTER_TYPE(Tuning, "Tests.Res.Tuning") {
    type.Base<DataAsset>()
        .Field("_gravity", &Tuning::_gravity)
        .Field("_next", &Tuning::_next)
        .Field("_crate", &Tuning::_crate)
        .Field("_names", &Tuning::_names)
        .Field("_tags", &Tuning::_tags);
}
// Base<Tuning>() brings in the inherited fields: Gamma's _next is filled although only _extra is
// listed here.
ISLE_REGISTER_TYPE(Special, "Tests.Res.Special") { type.Base<Tuning>().Field("_extra", &Special::_extra); }
ISLE_REGISTER_TYPE(Item, "Tests.Res.Item") { type.Base<DataAsset>().Field("_price", &Item::_price); }

namespace {
class ResourcesTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    // The path is static state, so without this step a later test in the same process would go on
    // reading the test folder.
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }

    // Looks through everything captured so far and counts only entries of type Error, so a warning
    // does not fail a test.
    static bool NoErrors() {
        for (const LogEntry& entry : Log::Captured()) {
            if (entry.type == LogType::Error) return false;
        }
        return true;
    }
};
}  // namespace

TEST_F(ResourcesTest, LoadsTextResourcesByPathWithoutExtension) {
    EXPECT_EQ(Resources::rootPath(), std::string(ISLE_TEST_DATA_DIR) + "/resources");
    EXPECT_EQ(Resources::LoadText("CSV/levels"), "Level,XP\n1,0\n2,100\n");
    EXPECT_EQ(Resources::LoadText("BuildInfo"), "APP_NAME=Isle Club\nVERSION=1.2.3\n");
    EXPECT_EQ(Resources::LoadText("Texts/sub/d"), "first") << ".txt is tried before .csv";
    EXPECT_EQ(Resources::LoadText("Texts/sub/c"), "cee");
    // A missing text gives nullopt, which callers can tell apart from a text that is present but
    // empty.
    EXPECT_EQ(Resources::LoadText("Nothing/Here"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Data/Beta"), std::nullopt) << "a data asset is not a text resource";
    EXPECT_TRUE(NoErrors()) << "a missing resource is not an error";
}

TEST_F(ResourcesTest, ListsEveryTextOfAFolderSortedByPath) {
    std::vector<std::string> paths;
    std::vector<std::string> texts;
    for (const TextResource& resource : Resources::LoadAllTexts("Texts")) {
        paths.push_back(resource.path);
        texts.push_back(resource.text);
    }
    // The order is by whole path, across subfolders. Texts/sub/d appears once, with the same
    // content that LoadText picks for it.
    EXPECT_EQ(paths, (std::vector<std::string>{"Texts/a", "Texts/sub/b", "Texts/sub/c", "Texts/sub/d"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"alpha", "{\"b\": 1}", "cee", "first"}));
    EXPECT_TRUE(Resources::LoadAllTexts("Nothing").empty());
}

TEST_F(ResourcesTest, LoadsADataAssetOncePerPathWithItsFields) {
    auto* alpha = Resources::Load<Tuning>("Data/Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Resources::Load<Tuning>("Data/Alpha"), alpha) << "one instance per path";
    EXPECT_EQ(alpha->name(), "Alpha One");
    EXPECT_FLOAT_EQ(alpha->_gravity, -9.81f);
    EXPECT_EQ(alpha->_names, "alpha") << "a text field can take a text resource";
    EXPECT_EQ(alpha->_tags, (std::vector<std::string>{"x", "y"}));
    ASSERT_TRUE(alpha->_crate);
    EXPECT_EQ(alpha->_crate->path(), "Data/Crate");

    // Alpha and Gamma name each other.
    ASSERT_TRUE(alpha->_next);
    // The reference is typed Tuning, so a cast is needed to prove that the object was built as the
    // type its file names.
    auto* gamma = dynamic_cast<Special*>(alpha->_next.get());
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->name(), "Gamma") << "the name defaults to the file name";
    EXPECT_TRUE(gamma->_extra);
    // The cycle closes on the very same object. Reaching Alpha again through Gamma must neither
    // recurse without end nor build a second Alpha.
    EXPECT_EQ(gamma->_next.get(), alpha);
    // Gamma was first reached through a reference, yet loading it by path gives that instance:
    // both ways share one cache.
    EXPECT_EQ(Resources::Load<Special>("Data/More/Gamma"), gamma);

    EXPECT_EQ(Resources::Load<Item>("Data/Alpha"), nullptr) << "another type gives null";
    // This overload takes the wanted type at run time. Asking for the base Tuning still returns
    // the Special stored at that path.
    EXPECT_EQ(Resources::Load(std::string("Data/More/Gamma"), *TypeRegistry::Of<Tuning>()), gamma);
    EXPECT_EQ(Resources::Load<Item>("Data/Nothing"), nullptr);
    EXPECT_TRUE(NoErrors());
}

TEST_F(ResourcesTest, LoadsEveryDataAssetOfATypeInAFolderSortedByPath) {
    std::vector<std::string> names;
    for (Tuning* tuning : Resources::LoadAll<Tuning>("Data")) names.push_back(tuning->name());
    // Sorted by path and not by asset name: Data/Alpha comes before Data/More/Gamma. Gamma is
    // included because a derived type counts as its base.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha One", "Gamma"}));
    EXPECT_EQ(Resources::LoadAll<Item>("Data").size(), 1u);
    EXPECT_EQ(Resources::LoadAll<Special>("Data/More").size(), 1u);
    // Two Tunings and one Item make three. The template Data/Crate lies in the same folder but is
    // no data asset.
    EXPECT_EQ(Resources::LoadAll(std::string("Data"), *TypeRegistry::Of<DataAsset>()).size(), 3u);
    EXPECT_TRUE(Resources::LoadAll<Item>("Nothing").empty());
    EXPECT_TRUE(NoErrors());
}

TEST_F(ResourcesTest, MalformedDataAssetsNameTheFileAndPlace) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Each message gives the file, then the place inside it, then the reason. The place is a line
    // and column when the JSON can't be parsed, and otherwise a dotted path such as fields._price.
    // The last case differs from calling Load with the wrong type: there the result is a quiet
    // null, but a wrongly typed reference inside a file is an error that fails the whole asset.
    const Case cases[] = {
        {"Broken/BadJson",
         "resources/Broken/BadJson.asset.json: line 1, column 51: invalid JSON (syntax error while parsing object key - "
         "unexpected '}'; expected string literal)"},
        {"Broken/UnknownType", "resources/Broken/UnknownType.asset.json: type: unknown data asset type 'Tests.Res.Nope'"},
        {"Broken/NotAnAsset",
         "resources/Broken/NotAnAsset.asset.json: type: 'engine.Transform' is not a data asset type that can be created"},
        {"Broken/BadField", "resources/Broken/BadField.asset.json: fields._prize: 'Tests.Res.Item' has no field '_prize'"},
        {"Broken/WrongValue", "resources/Broken/WrongValue.asset.json: fields._price: expected a whole number, got a string"},
        {"Broken/SceneRef", "resources/Broken/SceneRef.asset.json: fields._next: a data asset can't refer to scene objects"},
        {"Broken/WrongAsset", "resources/Broken/WrongAsset.asset.json: fields._next: 'Beta' is of type Item, not Tuning"},
    };
    for (const Case& c : cases) {
        // Cleared on each turn, so a message left by an earlier case can't satisfy this one.
        Log::ClearCaptured();
        // Asks for the common base type, so null can only come from the faulty file and not from a
        // type mismatch.
        EXPECT_EQ(Resources::Load<DataAsset>(c.path), nullptr) << c.path;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.message)) << c.message;
    }
    EXPECT_EQ(Resources::LoadAll<DataAsset>("Broken").size(), 0u);
}

TEST_F(ResourcesTest, LoadsTemplatesOnceAndRefusesMalformedOnes) {
    Template* crate = Resources::LoadTemplate("Data/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Data/Crate"), crate);
    EXPECT_EQ(crate->name(), "Crate");
    EXPECT_EQ(crate->rootName(), "Crate");
    ASSERT_NE(crate->root(), nullptr);
    EXPECT_EQ(crate->root()->children.size(), 1u);
    // As with data assets, an absent template is null without an error. The malformed one below is
    // null with an error.
    EXPECT_EQ(Resources::LoadTemplate("Data/Nothing"), nullptr);
    EXPECT_TRUE(NoErrors());

    EXPECT_EQ(Resources::LoadTemplate("Broken/BadTemplate"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "resources/Broken/BadTemplate.template.json: children[0].name: expected a string, got a number"));
}

TEST_F(ResourcesTest, TellsWhetherAResourceExists) {
    EXPECT_TRUE(Resources::Exists("BuildInfo"));
    EXPECT_TRUE(Resources::Exists("Data/Beta"));
    EXPECT_TRUE(Resources::Exists("Data/Crate"));
    EXPECT_TRUE(Resources::Exists("Render/Red")) << "a material";
    EXPECT_TRUE(Resources::Exists("Render/Mask")) << "an image";
    EXPECT_TRUE(Resources::Exists("Render/Models/HutBinary")) << "a model";
    // A folder is not a resource, even though resources lie beneath it.
    EXPECT_FALSE(Resources::Exists("Data"));
    EXPECT_FALSE(Resources::Exists("Data/Nothing"));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheResourcesFolder) {
    // A climb at the start, an absolute path, a climb hidden behind a valid folder, and a
    // backslash. The third steps into Data, back to resources, then above it. The last would name
    // the existing Data/Beta if backslashes counted as separators.
    const char* paths[] = {"../scenes/build", "/etc/passwd", "Data/../../scenes/build", "Data\\Beta"};
    for (const char* path : paths) {
        Log::ClearCaptured();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, std::string("[Resources] LoadText: invalid resource path '") + path + "'"));
        EXPECT_EQ(Resources::Load<DataAsset>(path), nullptr) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
    }
    EXPECT_TRUE(Resources::LoadAllTexts("..").empty());
}

TEST_F(ResourcesTest, CreatesEmptyDataAssetsThatHandlesCanHold) {
    Item* item = DataAsset::CreateInstance<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->_price, 0);
    EXPECT_EQ(item->name(), "");
    // Creates from type information alone, so the result comes back as the base class and has to
    // be cast to check its real type.
    DataAsset* byType = DataAsset::CreateInstance(*TypeRegistry::Of<Special>());
    ASSERT_NE(dynamic_cast<Special*>(byType), nullptr);
    EXPECT_EQ(byType->GetTypeInfo()->fullName(), "Tests.Res.Special");
    EXPECT_EQ(DataAsset::CreateInstance<Scratch>()->value, 3) << "unregistered types can be created too";

    // Transform is registered, but it is not a data asset, so the call logs an error and returns
    // null.
    EXPECT_EQ(DataAsset::CreateInstance(*TypeRegistry::Of<Transform>()), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "DataAsset::CreateInstance: 'engine.Transform' is not a data asset type that can be created"));

    Ref<Item> ref(item);
    EXPECT_EQ(ref.get(), item);
    Destroy(item);
    // The handle is checked only after a full frame, so the test relies on the object being gone
    // by then, not straight after Destroy.
    runtime.StepFrames(1);
    EXPECT_FALSE(ref) << "a destroyed asset reads null";

    Ref<DataAsset> kept(byType);
    // After this the raw byType pointer must not be used. Only the handle can still be asked, and
    // it reads null.
    Statics::ResetAll();
    EXPECT_FALSE(kept) << "created assets are freed when the statics reset";
}

TEST_F(ResourcesTest, AChangedDataPathStartsAFreshCache) {
    // Held through a Ref because a raw pointer could not show that the asset was released.
    Ref<Tuning> alpha(Resources::Load<Tuning>("Data/Alpha"));
    ASSERT_TRUE(alpha);
    Application::dataPath(ISLE_ASSETS_DIR);
    // Null here means the old cache is no longer consulted, since the same path had just loaded
    // from the test folder. The test does not pin down whether the path change or this load
    // releases Alpha.
    EXPECT_EQ(Resources::Load<Tuning>("Data/Alpha"), nullptr);
    EXPECT_FALSE(alpha) << "assets of the old folder are released";
}

TEST_F(ResourcesTest, LoadsEveryTemplateOfAFolderAndBelowSortedByPath) {
    std::vector<std::string> paths;
    for (Template* found : Resources::LoadAllTemplates("Guests/Male")) paths.push_back(found->path());
    // Sub/Broken can't be read and is left out; notes.txt is no template; Female is another folder.
    EXPECT_EQ(paths, (std::vector<std::string>{"Guests/Male/A", "Guests/Male/B", "Guests/Male/Sub/C"}));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "resources/Guests/Male/Sub/Broken.template.json: name: expected a string, got a number"));
    EXPECT_TRUE(Resources::LoadAllTemplates("Guests/Nobody").empty());
    EXPECT_TRUE(Resources::LoadAllTemplates("../Guests").empty());
}
