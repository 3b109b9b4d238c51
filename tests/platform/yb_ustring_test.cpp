/*
 * Runs yb::i18n::to_ustring over a table of UTF-8 inputs, well-formed and malformed, and compares
 * each result with the expected UTF-16.
 */
#include <yb/i18n/ustring.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ToUstringTest, ConvertsWellFormedAndReplacesIllFormedParts)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // A sequence cut short gives one U+FFFD for all its bytes (E2 82 gives one), while bytes that
    // cannot belong together are replaced singly (E0 80 AF gives three). U+1F600 lies above the
    // BMP and becomes the surrogate pair D83D DE00. The rows with a NUL pass the length 3, since
    // the string constructors would otherwise stop after "a".
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"ascii with NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"last BMP", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"lead C0 is overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead F5", "\xF5\x80", u"\uFFFD\uFFFD"},
        {"truncated at end", "ab\xE2\x82", u"ab\uFFFD"},
        {"truncated before ascii", "\xF0\x9F\x98z", u"\uFFFDz"},
        {"truncated before lead", "\xE2\x82\xC3\xA9", u"\uFFFD\u00E9"},
        {"lone lead at end", "\xC3", u"\uFFFD"},
        {"FF byte", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(yb::i18n::to_ustring(c.utf8), c.utf16) << c.what;
}

} // namespace
