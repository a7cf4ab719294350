/*
 * Checks that form fields marked for encryption are scrambled before a request is sent, either
 * step by step over frames through Start or at once through the immediate calls. Start changes the
 * request's own fields and reports once through its callback, which can fire before Start returns.
 * The tests recover the plain text with BasicEncryption to prove that the result can be read back.
 */
#include "services/FormDataEncryption.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"
#include "services/BasicEncryption.h"

using TavikEngine::BasicEncryption;
using TavikEngine::FormDataEncryption;

namespace {

class FormDataEncryptionTest : public engine::testing::RuntimeTest {
protected:
    static std::string Plain(const std::string& scrambled) { return BasicEncryption::DecryptImmediateFast(scrambled); }
    struct Result {
        int calls = 0;
        bool succeeded = false;
    };
    // The callback keeps a reference to the result, so the result must live until the chain has
    // reported.
    static FormDataEncryption::OnComplete Recorder(Result& result) {
        return [&result](const std::shared_ptr<DownloadRequest>&, bool ok) {
            ++result.calls;
            result.succeeded = ok;
        };
    }
};

TEST_F(FormDataEncryptionTest, MarkedFieldsAreScrambledInPlaceAndOthersLeftAlone) {
    auto request = std::make_shared<DownloadRequest>();
    request->formData = {{"user", std::string("ann"), true}, {"plain", std::string("visible"), false},
                         {"note", std::string(""), true}};
    Result result;
    auto chain = FormDataEncryption::Start(request, Recorder(result));
    EXPECT_EQ(result.calls, 1);  // short fields: done at once
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(Plain(request->formData[0].key), "user");
    EXPECT_EQ(Plain(*request->formData[0].value), "ann");
    EXPECT_EQ(request->formData[1].key, "plain");
    EXPECT_EQ(*request->formData[2].value, "");  // an empty value stays empty
}

TEST_F(FormDataEncryptionTest, LongFieldsAreSpreadOverFramesOrScrambledAtOnceWhenTheScramblerIsBusy) {
    auto request = std::make_shared<DownloadRequest>();
    const std::string longValue(300, 'v');
    request->formData = {{"blob", longValue, true}};
    Result result;
    auto chain = FormDataEncryption::Start(request, Recorder(result));
    EXPECT_EQ(result.calls, 0);
    runtime.StepFrames(20);  // 300 characters: 2 + 6 + 8 + 8 waits over the four steps
    EXPECT_EQ(result.calls, 0);
    // The waits add up to 2 + 6 + 8 + 8 = 24 frames: nothing is reported after 20, and the last 4
    // finish the chain.
    runtime.StepFrames(4);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(Plain(*request->formData[0].value), longValue);

    // Another job holds the scrambler: the field must not go out plain.
    BasicEncryption::Instance().encrypt(std::string(500, 'z'), nullptr);
    auto second = std::make_shared<DownloadRequest>();
    second->formData = {{"blob", longValue, true}};
    Result busy;
    auto chain2 = FormDataEncryption::Start(second, Recorder(busy));
    EXPECT_EQ(busy.calls, 1);
    EXPECT_TRUE(busy.succeeded);
    EXPECT_NE(*second->formData[0].value, longValue);
    EXPECT_EQ(Plain(*second->formData[0].value), longValue);
}

TEST_F(FormDataEncryptionTest, AFieldThatCannotBeScrambledReportsFailureAndIsNotSentPlain) {
    auto request = std::make_shared<DownloadRequest>();
    // The empty key is what cannot be scrambled. The chain fails on the first field, yet the later
    // one must be blanked too, or its secret would remain readable in the request.
    request->formData = {{"", std::string("secret"), true}, {"later", std::string("also secret"), true}};
    Result result;
    auto chain = FormDataEncryption::Start(request, Recorder(result));
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "Uh oh. Encryption failed!"));
    for (const auto& field : request->formData) EXPECT_EQ(field.value.value_or(""), "") << field.key;
}

TEST_F(FormDataEncryptionTest, ASingleEntryPacksTheMarkedFieldsAndUnpacksThemAgain) {
    std::vector<FormDataEntry> fields = {{"a", std::string("1"), true}, {"b", std::string("2"), false},
                                         {"c", std::string("x y"), true}};
    const std::string single = "payload";
    ASSERT_TRUE(FormDataEncryption::EncryptImmediate(fields, nullptr, &single));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].key, "b");
    EXPECT_EQ(fields[1].key, "payload");
    // The marked fields are packed as escaped pairs, each ending in "&", the last one included.
    // The unmarked "b" keeps its own entry, and the packed entry is added after it.
    EXPECT_EQ(Plain(*fields[1].value), "a=1&c=x%20y&");
    ASSERT_TRUE(FormDataEncryption::DecryptImmediate(fields, nullptr, &single));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].key, "a");
    EXPECT_EQ(*fields[1].value, "1");
    EXPECT_EQ(fields[2].key, "c");
    EXPECT_EQ(*fields[2].value, "x y");
    // Unpacked fields are marked again, so the same list can go through another round of
    // encryption.
    EXPECT_TRUE(fields[2].doEncrypt);

    const std::string key = "zyxwvutsrqponmlk";
    std::vector<FormDataEntry> inPlace = {{"k", std::string("v"), true}};
    ASSERT_TRUE(FormDataEncryption::EncryptImmediate(inPlace, &key));
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(inPlace[0].key, &key), "k");
    ASSERT_TRUE(FormDataEncryption::DecryptImmediate(inPlace, &key));
    EXPECT_EQ(*inPlace[0].value, "v");
}

}  // namespace
