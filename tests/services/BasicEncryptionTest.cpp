/*
 * Checks a text scrambler that writes each character as four letters of a 16-letter key, mixes in
 * random filler letters and reverses the result. The static calls work at once, while the shared
 * instance can also spread a job over several frames and hand the result to a callback. All forms
 * use one format, so text from one can be read by another as long as key and addend agree. Text
 * that does not fit the format yields an empty string and not a damaged one.
 */
#include "services/BasicEncryption.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

using TavikEngine::BasicEncryption;

namespace {

class BasicEncryptionTest : public engine::testing::RuntimeTest {};

TEST_F(BasicEncryptionTest, EveryFormRoundTripsWithTheSameKey) {
    // Covers empty text, UTF-8 characters of one to four bytes and a long run. The four-byte one
    // lies above FFFF, so it does not fit into a single four-digit number.
    const std::string texts[] = {"", "a", "hello world", "caf\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x8F\x9D island",
                                 std::string(500, 'x')};
    const std::string otherKey = "zyxwvutsrqponmlk";
    for (const std::string& text : texts) {
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(BasicEncryption::EncryptImmediateFast(text)), text);
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(BasicEncryption::EncryptImmediateFast(text, &otherKey), &otherKey), text);
        // Scrambles with the instance and reads back with the static call, which shows that both
        // share format and default key.
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(BasicEncryption::Instance().encryptImmediate(text)), text);
    }
}

TEST_F(BasicEncryptionTest, LengthsGrowByTheFillerAndOnlyFillerPositionsDiffer) {
    // One filler letter follows the first two letters and then every three, as long as more text
    // follows: 4 + 1 = 5, 8 + 2 = 10 and 12 + 4 = 16.
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("a").size(), 5u);
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("ab").size(), 10u);
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("abc").size(), 16u);
    for (char c : BasicEncryption::EncryptImmediateFast("abc")) EXPECT_NE(BasicEncryption::keyDefault().find(c), std::string::npos);
    // Reversed, the filler sits at positions 2, 6, 10, ...; everything else is fixed by the text.
    std::string first = BasicEncryption::EncryptImmediateFast(std::string(60, 'q'));
    bool anyFillerDiffers = false;
    // Filler is random, so two results could match by chance. Up to four tries are allowed, and
    // one differing filler letter is enough.
    for (int attempt = 0; attempt < 4 && !anyFillerDiffers; ++attempt) {
        std::string second = BasicEncryption::EncryptImmediateFast(std::string(60, 'q'));
        for (std::size_t i = 0; i < first.size(); ++i) {
            // Counts from the end because the output is reversed: in a result of 320 letters,
            // index 317 is position 2, the first filler.
            const std::size_t fromStart = first.size() - 1 - i;
            if (fromStart % 4 == 2) {
                anyFillerDiffers |= first[i] != second[i];
            } else {
                EXPECT_EQ(first[i], second[i]) << i;
            }
        }
    }
    EXPECT_TRUE(anyFillerDiffers);
}

// Each letter stands for one of the sixteen hex digit values. A repeated letter would stand for
// two of them, and the text could not be read back.
TEST_F(BasicEncryptionTest, KeysMustBeSixteenDistinctLowerCaseLetters) {
    EXPECT_TRUE(BasicEncryption::IsEncryptionKeyValid(BasicEncryption::DEFAULT_KEY));
    EXPECT_FALSE(BasicEncryption::IsEncryptionKeyValid("qwertyuiopasdfg"));    // 15
    EXPECT_FALSE(BasicEncryption::IsEncryptionKeyValid("Qwertyuiopasdfgh"));   // capital
    EXPECT_FALSE(BasicEncryption::IsEncryptionKeyValid("qwertyuiopasdfgq"));   // repeated
    EXPECT_FALSE(BasicEncryption::IsEncryptionKeyValid(""));
    EXPECT_FALSE(BasicEncryption::SetKeyDefault("short"));
    // A refused key leaves the current default in place.
    EXPECT_EQ(BasicEncryption::keyDefault(), BasicEncryption::DEFAULT_KEY);
}

TEST_F(BasicEncryptionTest, KeyAndAddendAreSettingsBothEndsMustShare) {
    std::string text = BasicEncryption::EncryptImmediateFast("secret");
    ASSERT_TRUE(BasicEncryption::SetKeyDefault("mnbvcxzlkjhgfdsa"));
    EXPECT_NE(BasicEncryption::DecryptImmediateFast(text), "secret");
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(BasicEncryption::EncryptImmediateFast("secret")), "secret");
    BasicEncryption::SetAddend(1000);
    std::string shifted = BasicEncryption::EncryptImmediateFast("secret");
    // Puts the addend back before reading, while the key stays the same, so the addend alone
    // accounts for the mismatch.
    BasicEncryption::SetAddend(BasicEncryption::DEFAULT_ADDEND);
    EXPECT_NE(BasicEncryption::DecryptImmediateFast(shifted), "secret");
}

TEST_F(BasicEncryptionTest, TextBeyondTheFourDigitFormatIsRefusedNotCorrupted) {
    // U+FFF0 plus the addend passes FFFF even at position 0.
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("\xEF\xBF\xB0"), "");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "[BasicEncryption] EncryptImmediateFast: Text too long for the format: 1 characters"));
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("\xFF"), "");  // not UTF-8
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast("not scrambled!"), "");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[BasicEncryption] DecryptImmediateFast: Not a scrambled text"));
}

TEST_F(BasicEncryptionTest, FrameSpreadJobsTakeFourFramesAndRefuseASecondJob) {
    BasicEncryption& scrambler = BasicEncryption::Instance();
    std::string encrypted, second, decrypted;
    // 37 characters give 148 letters, and 49 filler letters bring them to 197.
    const std::string text(37, 'k');  // scrambles to 197 letters: one wait per step
    scrambler.encrypt(text, [&](const std::string& r) { encrypted = r; });
    // A busy scrambler calls back at once with the text unchanged, so a caller can't take the
    // callback alone as proof that the text was scrambled.
    scrambler.encrypt("other", [&](const std::string& r) { second = r; });
    EXPECT_EQ(second, "other");  // busy: handed back at once
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[BasicEncryption] Can not encrypt because busy!"));
    // After three frames the callback must not have run; the fourth delivers the whole result.
    runtime.StepFrames(3);
    EXPECT_EQ(encrypted, "");
    runtime.StepFrames(1);
    EXPECT_EQ(encrypted.size(), 197u);
    EXPECT_FALSE(scrambler._pIsBusy());
    scrambler.decrypt(encrypted + "!", [&](const std::string& r) { decrypted = r; });  // a stray character is dropped
    runtime.StepFrames(4);
    EXPECT_EQ(decrypted, text);
}

}  // namespace
