#include "parse_support.hpp"

#include "parser/chart_grammar.hpp"
#include "parser/skipper.hpp"
#include "vktk_il/errors.hpp"

#include <boost/spirit/home/qi/parse.hpp>
#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using parse_support::CerrCapture;
using parse_support::parse;
using TK::il::maxStateNesting;
using TK::il::NestingTooDeep;

// A chart of `depth` states, each but the last holding the next one, one per
// line; `last` is the text of the innermost state.
std::string chain(std::size_t depth, const std::string& last, const std::string& lineEnd = "\n")
{
    std::string text = "chart";
    for (std::size_t i = 1; i < depth; ++i)
        text += " S" + std::to_string(i) + " {" + lineEnd;
    text += last + lineEnd;
    for (std::size_t i = 1; i < depth; ++i)
        text += "}" + lineEnd;
    return text;
}

std::size_t depthOf(const TK::il::ast::StateNode& state)
{
    std::size_t deepest = 0;
    for (const auto& child : state.children)
        if (child.which() == static_cast<int>(TK::il::ast::ChildIndex::state))
            deepest = std::max(deepest, depthOf(boost::get<TK::il::ast::StateHandle>(child).get()));
    return deepest + 1;
}

TEST(Nesting, TextsAtTheLimitParse)
{
    static_assert(maxStateNesting == 256);
    for (const std::string last : {"S;", "S { atomic A; atomic B; atomic C; }" /* three leaves at the limit */}) {
        const bool leavesInside = last != "S;";
        const auto parsed = parse(chain(leavesInside ? maxStateNesting - 1 : maxStateNesting, last));
        ASSERT_TRUE(parsed.chart) << parsed.errors;
        EXPECT_EQ(depthOf(parsed.chart->get().root.get()), maxStateNesting);
    }
}

// At the innermost body's "}" the children list tries one more state, one
// level too deep: it fails at the name, so it does not count, and it still
// takes its id.
TEST(Nesting, QuietAttemptBelowTheLimitKeepsItsId)
{
    const auto parsed = parse(chain(maxStateNesting, "S { junctions { J; } }"));
    ASSERT_TRUE(parsed.chart) << parsed.errors;
    // chart 1, states 2..257, J 258, junction attempt 259, the state attempt
    // at the innermost "}" 260, and one attempt at each of the 255 other "}".
    EXPECT_EQ(TK::il::ast::nodeIdCounter, 515u);
}

TEST(Nesting, OneStateTooDeepThrowsWhereItBegins)
{
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(static_cast<int>(lineEnd.size()));
        // The 257th state begins at its type word, after a blank and a comment.
        const std::string text = chain(maxStateNesting + 1, "  /* c */ atomic X;", lineEnd);
        TK::il::ast::newNodeId(true);
        CerrCapture capture;
        try {
            TK::il::parser::parseChartText(text);
            ADD_FAILURE() << "no exception";
        } catch (const NestingTooDeep& e) {
            EXPECT_EQ(e.line(), 257u);
            EXPECT_EQ(e.column(), 11u);
            EXPECT_STREQ(e.what(), "state at line 257, column 11 is nested deeper than the limit of 256 states");
        }
        EXPECT_EQ(capture.text(), "");
    }
}

TEST(Nesting, AMillionLevelsFailFast)
{
    std::string text = "chart";
    for (int i = 0; i < 1000000; ++i)
        text += " S {";
    TK::il::ast::newNodeId(true);
    CerrCapture capture;
    try {
        TK::il::parser::parseChartText(text);
        ADD_FAILURE() << "no exception";
    } catch (const NestingTooDeep& e) {
        EXPECT_EQ(e.line(), 1u);
        // "chart" and 256 times " S {" lie before the blank in front of it.
        EXPECT_EQ(e.column(), 5u + 256u * 4u + 2u);
    }
    EXPECT_EQ(capture.text(), "");
}

// One grammar object over several texts, as the machine reader uses it: the
// depth must come back down on every way out of a state.
class NestingGrammar : public ::testing::Test {
protected:
    bool parseText(const std::string& text)
    {
        namespace qi = boost::spirit::qi;
        grammar.setTextBegin(text.begin());
        TK::il::ast::ChartHandle chart;
        auto first = text.begin();
        return qi::phrase_parse(first, text.end(), grammar, skip.skipper, chart);
    }

    void expectAtLimitStillParses()
    {
        EXPECT_TRUE(parseText(chain(maxStateNesting, "S;")));
    }

    const TK::il::parser::CommentSkipper<TK::il::parser::TextIterator> skip;
    TK::il::parser::ChartGrammar<TK::il::parser::TextIterator> grammar;
    CerrCapture capture;
};

TEST_F(NestingGrammar, AfterNestingTooDeep)
{
    EXPECT_THROW(parseText(chain(maxStateNesting + 1, "S;")), NestingTooDeep);
    expectAtLimitStillParses();
}

TEST_F(NestingGrammar, AfterAnExpectationFailureDeepInside)
{
    EXPECT_FALSE(parseText(chain(maxStateNesting, "S { locals { } }")));
    EXPECT_NE(capture.text().find("Expecting <symbol>"), std::string::npos);
    expectAtLimitStillParses();
}

TEST_F(NestingGrammar, AfterQuietFailuresAtEveryLevel)
{
    // The innermost state has a name but no body: every level fails quietly.
    EXPECT_FALSE(parseText(chain(maxStateNesting, "S x")));
    expectAtLimitStillParses();
}

TEST_F(NestingGrammar, ManySiblingsAtTheLimit)
{
    std::string leaves;
    for (int i = 0; i < 1000; ++i)
        leaves += " atomic L" + std::to_string(i) + ";";
    EXPECT_TRUE(parseText(chain(maxStateNesting - 1, "S {" + leaves + " }")));
    expectAtLimitStillParses();
}

} // namespace
