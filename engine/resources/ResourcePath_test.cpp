/*
 * Runs accepted and rejected paths through Check and IsValid, then covers CheckFolder, Quote and
 * Name. Rejections are matched by a fragment of the message, so the cases also fix which reason
 * wins when several apply.
 */
#include "engine/resources/ResourcePath.h"

#include <string>

#include <gtest/gtest.h>

namespace easel {
namespace {

using namespace std::string_literals;

TEST(ResourcePathTest, AcceptsRelativePrintablePaths) {
    for (const std::string& path : {
             "Sounds/Se/8Exactly! 2"s,
             "LevelBundles/1113_v031_66"s,
             "Localization/ja"s,
             "Prefabs/BossStageOverRay"s,
             "Fonts/NotoSansCJKjp-Regular"s,
             "Skins/0_Tシャツ"s,    // Japanese letters
             "Levels/v0.3.1"s,      // dots inside a segment
             "a..b/...x/Wait..."s,  // dots in names, not whole "." or ".." segments
             "x"s,
         }) {
        // Check returns an error or nothing, so false here means the path is accepted.
        EXPECT_FALSE(ResourcePath::Check(path)) << path;
        EXPECT_TRUE(ResourcePath::IsValid(path)) << path;
    }
}

TEST(ResourcePathTest, RejectsAnythingElseAsNotFoundSayingWhy) {
    struct Case {
        std::string path;
        std::string reason;
    };
    // Order matters in some cases: "/" also has empty segments, but the leading '/' is reported
    // first. The s suffix keeps the bytes after an embedded NUL, where a plain literal would end
    // at "a".
    const Case cases[] = {
        {"../x", "'.' or '..' segment"},
        {"/etc/passwd", "starts with '/'"},
        {"a//b", "empty segment"},
        {"a\\b", "backslash"},
        {".", "'.' or '..' segment"},
        {"..", "'.' or '..' segment"},
        {"", "empty"},
        {"a/./b", "'.' or '..' segment"},
        {"a/..", "'.' or '..' segment"},
        {"a/../../etc", "'.' or '..' segment"},
        {"a\0b"s, "NUL"},
        {"a/"s, "empty segment"},
        {"/"s, "starts with '/'"},
        {"a\nb"s, "control character"},
        {"a\tb"s, "control character"},
        {"a\x7f"s, "control character"},
        {"a\xC2\x85"s, "control character"},  // U+0085, a C1 control
        {"a\xff"s, "not valid UTF-8"},
        {"a\xC0\xAF..\xC0\xAFx"s, "not valid UTF-8"},  // overlong '/'
        {"\xED\xA0\x80"s, "not valid UTF-8"},          // a surrogate
        {"\xE3\x81"s, "not valid UTF-8"},              // cut short
    };
    for (const Case& c : cases) {
        const MaybeError error = ResourcePath::Check(c.path);
        ASSERT_TRUE(error) << ResourcePath::Quote(c.path);
        EXPECT_TRUE(error->notFound()) << ResourcePath::Quote(c.path);
        EXPECT_NE(error->message.find(c.reason), std::string::npos) << error->message;
        // The message must hold the quoted form, not the raw path, so that a newline in a path
        // cannot split the log line.
        EXPECT_NE(error->message.find(ResourcePath::Quote(c.path)), std::string::npos) << error->message;
        EXPECT_FALSE(ResourcePath::IsValid(c.path));
    }
}

TEST(ResourcePathTest, FoldersFollowTheSameRuleWithEmptyMeaningTheTop) {
    EXPECT_FALSE(ResourcePath::CheckFolder(""));
    EXPECT_FALSE(ResourcePath::CheckFolder("Skins"));
    EXPECT_FALSE(ResourcePath::CheckFolder("Sounds/Se"));
    // "Skins/" is refused although "Skins" passes, because the text after the last '/' is an empty
    // segment.
    for (const char* bad : {"Skins/", "/", "..", "../Skins", "a//b"})
        EXPECT_TRUE(ResourcePath::CheckFolder(bad)) << bad;
}

TEST(ResourcePathTest, QuoteKeepsOneReadableLine) {
    EXPECT_EQ(ResourcePath::Quote("Sounds/Se/8Exactly! 2"), "'Sounds/Se/8Exactly! 2'");
    EXPECT_EQ(ResourcePath::Quote("Skins/シャツ"), "'Skins/シャツ'");
    // The NUL and the newline each become a two-digit hex escape, while the letters stay as they
    // are.
    EXPECT_EQ(ResourcePath::Quote("a\0b\n"s), "'a\\x00b\\x0a'");
    EXPECT_EQ(ResourcePath::Quote("a\\b"), "'a\\\\b'");
    // 0xff is invalid UTF-8, whereas C2 85 is valid but encodes a control character; both come out
    // byte by byte.
    EXPECT_EQ(ResourcePath::Quote("\xff\xC2\x85"s), "'\\xff\\xc2\\x85'");
}

TEST(ResourcePathTest, NameIsTheLastSegment) {
    EXPECT_EQ(ResourcePath::Name("Sounds/Se/8Exactly! 2"), "8Exactly! 2");
    // With no '/' the whole path is the name.
    EXPECT_EQ(ResourcePath::Name("x"), "x");
}

}  // namespace
}  // namespace easel
