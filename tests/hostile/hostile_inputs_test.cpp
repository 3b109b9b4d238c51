// Inputs built to hurt: deep, wide and long. Each must give its result without
// crashing; how long they take is the benchmarks' business.

#include "parser/parse_value.hpp"
#include "vktk_il/parse_chart.hpp"

#include <boost/spirit/home/qi/detail/expectation_failure.hpp>
#include <gtest/gtest.h>
#include <qm/zero/model.hpp>
#include <tk/ir/ir.hpp>

#include <cstddef>
#include <ostream>
#include <string>

namespace {

constexpr std::size_t tenMegabytes = 10'000'000;

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    // The full size is reserved first, so the loop appends in place and doesn't copy a growing
    // ten-megabyte text again and again.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Whole copies of the piece, at least `bytes` long.
std::string filled(const std::string& piece, std::size_t bytes)
{
    // The division rounds up: 400 bytes of a 26-character piece give (400 + 25) / 26 = 16 copies,
    // 416 characters. The piece must not be empty, as its size is the divisor.
    return repeated(piece, (bytes + piece.size() - 1) / piece.size());
}

class HostileChart : public ::testing::Test {
protected:
    TK::ir::Context build(const std::string& text) { return TK::il::parseChart(model, text); }

    static TK::ir::State top(const TK::ir::Context& context) { return context->getChart()->getTopVirtualState(); }

    // GoogleTest makes a new fixture object for each test, so a test starts with its own model and
    // can compare the element count with zero.
    qm::zero::Model model = qm::zero::Model::create();
};

TEST_F(HostileChart, MillionNestedStatesStopAtTheLimit)
{
    constexpr std::size_t depth = 1'000'000;
    // Each " S {" adds four columns, so the state n levels below the root has its name at column 7
    // + 4n. The braces balance, which leaves the depth as the reason to fail.
    const std::string text = "chart" + repeated(" S {", depth) + " atomic L;" + std::string(depth, '}');
    try {
        build(text);
        FAIL() << "no NestingTooDeep";
    } catch (const TK::il::NestingTooDeep& e) {
        // The first state too deep: "chart S {" puts the root's name at column 7.
        EXPECT_EQ(e.line(), 1u);
        EXPECT_EQ(e.column(), 7 + 4 * TK::il::maxStateNesting);
    }
    EXPECT_EQ(model.getElementCount(), 0u);
}

TEST_F(HostileChart, StateWithTwoHundredThousandChildren)
{
    constexpr std::size_t children = 200'000;
    std::string text = "chart parallel Top {";
    for (std::size_t i = 0; i < children; ++i)
        text += " atomic S" + std::to_string(i) + ";";
    text += " }";
    const TK::ir::Context context = build(text);
    const auto& containers = top(context)->getContainers();
    // The index below is valid only for the full count, so a wrong size has to end the test here.
    ASSERT_EQ(containers.size(), children);
    const TK::ir::State last(containers[children - 1]);
    EXPECT_EQ(last->getName(), u"S199999");
    // Names count from 0 and execution orders from 1: the last child is S199999 with order 200000.
    EXPECT_EQ(last->getExecutionOrder(), children);
}

TEST_F(HostileChart, TransitionBlockWithTwoHundredThousandTransitions)
{
    constexpr std::size_t transitions = 200'000;
    const std::string text =
        "chart Top { atomic A; atomic B; transitions {" + repeated(" A -> B \"go\";", transitions) + " } }";
    const TK::ir::Context context = build(text);
    const auto& built = top(context)->getTransitions();
    ASSERT_EQ(built.size(), transitions);
    EXPECT_EQ(built[transitions - 1]->getLabel(), u"go");
}

TEST_F(HostileChart, TenMegabyteLabel)
{
    // Escapes and comment markers all the way through.
    const std::string written = filled("ev[x > 1] {y = \\\"/* // */\\\";} \\\\ ", tenMegabytes);
    std::u16string expected;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\\')
            ++i;
        expected += static_cast<char16_t>(written[i]);
    }
    const TK::ir::Context context =
        build("chart Top { atomic A; transitions { A -> A \"" + written + "\"; } }");
    const auto& transitions = top(context)->getTransitions();
    ASSERT_EQ(transitions.size(), 1u);
    // EXPECT_EQ would print both ten-megabyte strings on a failure; a plain comparison prints none
    // of them.
    EXPECT_TRUE(transitions[0]->getLabel() == expected);
    EXPECT_TRUE(transitions[0]->getHasCondition());
}

// A comment of each kind between two states.
struct CommentKind {
    const char* name;
    std::string text;
};

// GoogleTest finds this function by argument-dependent lookup and prints the short name instead of
// the bytes of the object.
void PrintTo(const CommentKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class HostileComment : public HostileChart, public ::testing::WithParamInterface<CommentKind> {};

TEST_P(HostileComment, TenMegabytes)
{
    const TK::ir::Context context = build("chart Top { atomic A; " + GetParam().text + " atomic B; }");
    const auto& containers = top(context)->getContainers();
    // Two containers show that the comment ended where it should: a comment that ran on would have
    // swallowed B.
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(TK::ir::Container(containers[1])->getName(), u"B");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileComment,
    ::testing::Values(
        // Stars and slashes that never close it; no "//", which would take the end along.
        CommentKind{"Block", "/*" + filled("* / /* ** a*b/ \n", tenMegabytes) + "*/"},
        CommentKind{"Line", "//" + filled("*/ /* // \"x\" {", tenMegabytes) + "\n"}),
    [](const ::testing::TestParamInfo<CommentKind>& info) { return std::string(info.param.name); });

TEST_F(HostileChart, UnclosedBlockCommentAfterTenMegabytesOfChart)
{
    // States, each with a long description: the tree is big, but not so
    // many nodes that this takes minutes under the sanitizers.
    const std::string description = filled("the state that comes next ", 400);
    std::string text = "chart Top {";
    // One state takes about 480 characters, so the loop makes roughly 20,800 of them.
    for (std::size_t i = 0; text.size() < tenMegabytes; ++i)
        text += "\n  exclusive S" + std::to_string(i) + " { properties { description: \"" + description +
                "\"; } atomic A; }";
    // The chart's own brace is closed first, so the open comment is met after the whole tree has
    // been read.
    text += "\n} /* never closed";
    ::testing::internal::CaptureStderr();
    // The exception type is a template over the iterator, so this must name the iterator type the
    // parser runs on.
    EXPECT_THROW(build(text), boost::spirit::qi::expectation_failure<std::string::const_iterator>);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(model.getElementCount(), 0u);
}

TEST(HostileValue, TenMegabyteValueText)
{
    using namespace TK::il::parser;
    constexpr std::size_t columns = 1000;
    // The last number has no comma after it: 999 pieces of 9 characters and the 7 make a row of
    // 8992 characters. With "; " between rows, 1112 rows pass ten megabytes.
    const std::string row = repeated("-1.25e2, ", columns - 1) + "7";
    std::string text = "[";
    std::size_t rows = 0;
    while (text.size() < tenMegabytes) {
        text += (rows == 0 ? "" : "; ") + row;
        ++rows;
    }
    text += "]";
    for (const Typing typing : {asDefined, asDouble}) {
        const NumericArray array = parseValue(text, typing);
        ASSERT_TRUE(array);
        const std::uint64_t* dims = qxGetDimensions(array.get());
        EXPECT_EQ(dims[0], rows);
        EXPECT_EQ(dims[1], columns);
        // The cast holds only if both typings give an array of doubles, which numbers such as
        // -1.25e2 do here.
        const auto* data = static_cast<const double*>(qxGetData(array.get()));
        EXPECT_EQ(data[0], -125.0);
        // The first and the last element are opposite corners of the matrix whether it is stored
        // by rows or by columns.
        EXPECT_EQ(data[rows * columns - 1], 7.0);
    }
}

} // namespace
