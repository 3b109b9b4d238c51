#include "parse_support.hpp"

#include "parser/skipper.hpp"

#include <boost/spirit/home/qi/detail/expectation_failure.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using parse_support::CerrCapture;
using parse_support::parse;
using parse_support::TreeDump;
using TK::il::parser::TextIterator;

TEST(Skipper, WhiteSpaceAndCommentsAroundTheChart)
{
    for (const std::string text : {
             "chart A;",
             "// c\nchart A;",
             "/* c */chart A;",
             "/**/chart A;",
             "\n\n \t chart A;",
             "/* a // b */\n*/chart A;", // the line comment took the first "*/"
             "/* /* */chart A;",         // no nesting
             "chart // c\rA;",
             "chart // c\nA;",
             "chart // c\r\nA;",
             "chart\v\fA\r;",
             "chart/*x*/A/*y*/;",
             "chart A;// note",
             "chart A; // trailing\n/* closed */ \n",
             "chart A; anything at all",
             "chart A; } { chart ( /*",  // the "/*" lies behind text that is not skipped
         }) {
        SCOPED_TRACE(text);
        const auto parsed = parse(text);
        ASSERT_TRUE(parsed.chart) << parsed.errors;
        EXPECT_EQ(TreeDump::chart(*parsed.chart), "#1 #2 exclusive A;");
        EXPECT_EQ(parsed.errors, "");
    }
}

// A line comment ends at CR, LF or CR LF; what follows is read as text again.
TEST(Skipper, LineEndsOfLineComments)
{
    for (const std::string end : {"\r", "\n", "\r\n"}) {
        const auto parsed = parse("chart T { // c" + end + "atomic A; }");
        ASSERT_TRUE(parsed.chart);
        EXPECT_EQ(TreeDump::chart(*parsed.chart), "#1 #2 exclusive T { #3 atomic A; }");
    }
}

TEST(Skipper, BlockCommentLeftOpenAfterTheChartEscapes)
{
    for (const std::string text : {"chart A; /* open", "chart A { atomic B; } // c\n /* open // x\n"}) {
        SCOPED_TRACE(text);
        TK::il::ast::newNodeId(true);
        CerrCapture capture;
        try {
            TK::il::parser::parseChartText(text);
            ADD_FAILURE() << "no exception";
        } catch (const boost::spirit::qi::expectation_failure<TextIterator>& e) {
            EXPECT_TRUE(e.first == text.end());
            EXPECT_TRUE(e.last == text.end());
            EXPECT_EQ(e.what_.tag, "literal-string");
            EXPECT_EQ(boost::get<std::string>(e.what_.value), "*/");
        }
        EXPECT_EQ(capture.text(), "");
    }
}

TEST(Skipper, LeavesTheLocaleAlone)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    parse("chart A { atomic B; }");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

// The rules on their own: each call of `skipper` takes one element.
TEST(Skipper, OneElementPerCall)
{
    namespace qi = boost::spirit::qi;
    const TK::il::parser::CommentSkipper<TextIterator> skip;
    const auto consumed = [&](const std::string& text) {
        TextIterator first = text.begin();
        return qi::parse(first, text.end(), skip.skipper) ? std::string(text.cbegin(), first) : std::string("-");
    };
    EXPECT_EQ(consumed("  x"), " ");
    EXPECT_EQ(consumed("\tx"), "\t");
    EXPECT_EQ(consumed("// a\r\nb"), "// a\r\n");
    EXPECT_EQ(consumed("// a\n\nb"), "// a\n");
    EXPECT_EQ(consumed("/* a */ b"), "/* a */");
    EXPECT_EQ(consumed("/* a // */\n */b"), "/* a // */\n */");
    EXPECT_EQ(consumed("x"), "-");
    EXPECT_EQ(consumed("/ /"), "-");
    EXPECT_EQ(consumed(std::string(1, '\0')), "-");
    EXPECT_EQ(consumed("\x7F"), "-");
    EXPECT_EQ(consumed("\xA0"), "-");
}

} // namespace
