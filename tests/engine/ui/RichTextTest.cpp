/*
 * Checks how RichText turns marked-up UTF-8 into styled runs plus plain text. Parse splits the
 * input wherever the style changes, and tags it does not accept remain as text. ParseColor and the
 * Encode and Decode pair are also tested on their own.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

TEST(RichText, ColourTagsNestAndClose) {
    const RichTextParse p = RichText::Parse("a<color=#ff0000>b<color=green>c</color>d</color>e");
    // Stops here on a wrong count, since the checks below index the runs. Closing the inner tag
    // brings back the enclosing red, and a run outside any tag has no colour.
    ASSERT_EQ(5u, p.runs.size());
    EXPECT_FALSE(p.runs[0].color.has_value());
    EXPECT_EQ(Color(1, 0, 0, 1), *p.runs[1].color);
    EXPECT_EQ(Color(0, 1, 0, 1), *p.runs[2].color);
    EXPECT_EQ(Color(1, 0, 0, 1), *p.runs[3].color);
    EXPECT_FALSE(p.runs[4].color.has_value());
    EXPECT_EQ(U"abcde", p.plainText);
}

TEST(RichText, ColourFormsAndNames) {
    struct Row { const char* text; bool ok; Color color; };
    // Accepted forms include hex with alpha, three-digit hex, quoted names and names in any case.
    // Wrong lengths, unknown names and non-hex digits give no colour.
    const Row rows[] = {
        {"#00ff0080", true, {0, 1, 0, 128.0f / 255.0f}}, {"#fff", true, {1, 1, 1, 1}},
        {"\"yellow\"", true, {1, 1, 0, 1}},             {"ORANGE", true, {1, 0.5f, 0, 1}},
        {"#12", false, {}},                              {"mauve", false, {}},
        {"#gg0000", false, {}},
    };
    for (const Row& row : rows) {
        const auto c = RichText::ParseColor(row.text);
        EXPECT_EQ(row.ok, c.has_value()) << row.text;
        // Testing c as well avoids reading an empty optional after the check above has failed.
        if (row.ok && c) {
            EXPECT_EQ(row.color, *c) << row.text;
        }
    }
}

TEST(RichText, StylesSizesAndUnknownTags) {
    const RichTextParse p = RichText::Parse("<b>B<i>BI</i></b><size=150%>big</size><size=12>px</size><u>x</u> 1<2");
    EXPECT_EQ(U"BBIbigpx<u>x</u> 1<2", p.plainText);
    EXPECT_TRUE(p.runs[0].bold);
    EXPECT_FALSE(p.runs[0].italic);
    EXPECT_TRUE(p.runs[1].bold && p.runs[1].italic);
    // A percentage becomes a scale, whereas a bare number is stored as an absolute size.
    EXPECT_FLOAT_EQ(1.5f, p.runs[2].sizeScale);
    EXPECT_FLOAT_EQ(12.0f, *p.runs[3].size);
    // A stray closing tag is text too.
    EXPECT_EQ(U"a</b>", RichText::Parse("a</b>").plainText);
    EXPECT_EQ(U"<b>plain</b>", RichText::Parse("<b>plain</b>", false).plainText);
}

TEST(RichText, SpriteTagsInTheirThreeForms) {
    const RichTextParse p = RichText::Parse("<sprite name=\"coin\">1<sprite=2>2<sprite index=0 tint=1>3<sprite>");
    ASSERT_EQ(6u, p.runs.size());
    EXPECT_EQ(RichRun::Kind::Sprite, p.runs[0].kind);
    EXPECT_EQ("coin", p.runs[0].spriteName);
    EXPECT_EQ(2, p.runs[2].spriteIndex);
    EXPECT_EQ(0, p.runs[4].spriteIndex);
    EXPECT_TRUE(p.runs[4].spriteTint);
    EXPECT_EQ(U"3<sprite>", p.runs[5].text);  // a sprite tag that names nothing stays text
    // Each sprite occupies one U+FFFC character in the plain text, keeping its place among the
    // letters.
    EXPECT_EQ(U"\uFFFC1\uFFFC2\uFFFC3<sprite>", p.plainText);
}

TEST(RichText, LinksNumberTheirRuns) {
    const RichTextParse p = RichText::Parse("see <link=\"terms\">the terms</link> or <link=help>help</link>");
    ASSERT_EQ(2u, p.linkIds.size());
    EXPECT_EQ("terms", p.linkIds[0]);
    EXPECT_EQ("help", p.linkIds[1]);
    // Runs outside a link carry -1; the others hold an index into linkIds.
    EXPECT_EQ(-1, p.runs[0].link);
    EXPECT_EQ(0, p.runs[1].link);
    EXPECT_EQ(1, p.runs[3].link);
}

TEST(RichText, Utf8RoundTripsAndBadBytesBecomeReplacements) {
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(text, RichText::Encode(RichText::Decode(text)));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(U"a\uFFFDb", RichText::Decode("a\xFF" "b"));
}
