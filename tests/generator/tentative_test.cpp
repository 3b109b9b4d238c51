/*
 * Checks that the tentative directive gives the same output as Karma's own buffering, whether the
 * sink is a TextSink or a plain back-insert iterator. Small generators with known results are run
 * on both sinks first. A second test looks into the string while generation is still under way, to
 * see that text arrives at once. The last writes random trees through the public entry functions
 * and again through the same grammars instantiated for the back-insert iterator, then compares
 * texts and node ids. Ids match only because the counter is started over before each tree is
 * built.
 */
#include "generator/tentative.hpp"

#include "generator/chart_generator_def.hpp"
#include "generator/generate.hpp"
#include "generator/machine_generator_def.hpp"
#include "generator/random_tree.hpp"

#include <boost/optional/optional_io.hpp>
#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/phoenix/core/reference.hpp>
#include <boost/proto/deep_copy.hpp>
#include <boost/spirit/include/karma_alternative.hpp>
#include <boost/spirit/include/karma_buffer.hpp>
#include <boost/spirit/include/karma_char_.hpp>
#include <boost/spirit/include/karma_eps.hpp>
#include <boost/spirit/include/karma_generate.hpp>
#include <boost/spirit/include/karma_generate_attr.hpp>
#include <boost/spirit/include/karma_left_alignment.hpp>
#include <boost/spirit/include/karma_sequence.hpp>
#include <boost/spirit/include/karma_string.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace {

namespace karma = boost::spirit::karma;
namespace phx = boost::phoenix;
using TK::il::generator::tentative;
using TK::il::generator::TextSink;

// Holds Karma's verdict and what was left in the string. The text matters after a failure as well,
// since output from before the failed part stays.
struct Written {
    bool generated;
    std::string text;
};

// Generates into a TextSink, where the directive may write straight into the
// string, or else through a back-insert iterator, where Karma buffers.
using Writing = std::function<Written(bool textSink)>;

// Turns a Karma expression into a function that can be run later, once for each sink. The sink
// type is chosen at compile time, so the two sinks need two separate generate calls.
template <typename Expression, typename... Attribute>
Writing writing(const Expression& expression, const Attribute&... attribute)
{
    // An expression refers to its parts, many of them temporaries that are gone when the statement
    // ends. The deep copy owns them, so the function can be called after that.
    return [generator = boost::proto::deep_copy(expression), attribute...](bool textSink) {
        Written written{false, {}};
        if (textSink) {
            TextSink sink(written.text);
            written.generated = karma::generate(sink, generator, attribute...);
        } else {
            auto sink = std::back_inserter(written.text);
            written.generated = karma::generate(sink, generator, attribute...);
        }
        return written;
    };
}

TEST(TentativeDirective, KeepsWhatKarmasBufferingKeeps)
{
    using karma::lit;
    // Writes nothing and fails, so that in lit("ab") << fails the "ab" has already been written
    // when the branch fails and has to be taken back.
    const auto fails = karma::eps(false);
    // In the fourth row the inner part first becomes "c", giving "ac"; then the outer branch fails
    // and both letters go before "d" is written. In the last row "abc" is taken back from the
    // column count too: "x" counts as 1 and gets four blanks to fill width 5, where a count of 4
    // would give only one.
    const struct {
        const char* name;
        Writing write;
        bool generated;
        const char* text;
    } rows[] = {
        {"a failed branch is cut away", writing(tentative[(lit("ab") << fails) | "c"]), true, "c"},
        {"the first branch that succeeds is kept", writing(tentative[lit("ab") | "c"]), true, "ab"},
        {"a failed part is cut back to where it began", writing(lit("a") << tentative[lit("bc") << fails]), false,
         "a"},
        {"a part inside a failed one goes with it",
         writing(tentative[(lit("a") << tentative[(lit("b") << fails) | "c"] << fails) | "d"]), true, "d"},
        {"a part inside a kept one stays",
         writing(tentative[(lit("a") << tentative[(lit("b") << fails) | "c"]) | "d"]), true, "ac"},
        {"a part inside a buffer is cut back there",
         writing(lit("x") << ((lit("a") << tentative[(lit("b") << fails) | "c"]) | "d")), true, "xac"},
        {"a counted part counts only what it keeps",
         writing(karma::left_align(5)[tentative[(lit("abc") << fails) | "x"]]), true, "x    "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both sinks must meet the same expectation; the flag printed with a failure tells which
        // one did not.
        for (const bool textSink : {true, false}) {
            const Written written = row.write(textSink);
            EXPECT_EQ(written.generated, row.generated) << textSink;
            EXPECT_EQ(written.text, row.text) << textSink;
        }
    }
}

// A plain function that phoenix can bind, so that the comparison runs during generation and not
// when the expression is built.
bool holds(const std::string& text, const std::string& expected)
{
    return text == expected;
}

// What makes nesting cheap: no part outside a buffer holds its text back.
TEST(TentativeDirective, WritesStraightIntoTheStringOutsideEveryBuffer)
{
    using karma::eps;
    using karma::lit;
    std::string text;
    TextSink sink(text);
    // cref passes the string by reference, so each check sees what it holds at that moment; a copy
    // would stay empty.
    const auto holding = [&](const char* expected) { return phx::bind(&holds, phx::cref(text), expected); };
    // Each eps lets its branch go on only if the string already holds the text so far. Were the
    // outer part held back, the string would be empty at the first check and the result "x"; were
    // only the inner one held back, the result would be "ac".
    EXPECT_TRUE(karma::generate(
        sink, tentative[(lit("a") << eps(holding("a")) << tentative[(lit("b") << eps(holding("ab"))) | "c"]) | "x"]));
    EXPECT_EQ(text, "ab");
}

using generator_test::RandomTree;
using generator_test::TreeIds;
using BufferedSink = std::back_insert_iterator<std::string>;

// The generator on a sink where every tentative part is left to Karma.
template <typename Generator, typename Handle>
boost::optional<std::string> writtenWithBuffers(const Handle& handle)
{
    // The sink type is part of the generator's type, so this needs a grammar instantiated for
    // BufferedSink.
    const Generator generator;
    std::string text;
    BufferedSink sink(text);
    // Output counts only if the whole tree was written; on failure the partial text is dropped.
    if (!karma::generate_delimited(sink, generator, karma::lit(' '), handle))
        return boost::none;
    return text;
}

// The tree of `seed`, written by the entry function `write` and, built again
// so that it takes the same ids, with Karma's buffers.
template <typename Generator, typename Make, typename Write>
void expectWrittenAsWithBuffers(std::uint32_t seed, Make make, Write write)
{
    // Starts the ids over, so that this tree and the one built again below number their nodes
    // alike.
    TK::il::ast::newNodeId(true);
    const auto tree = make(RandomTree(seed));
    const auto text = write(tree);
    // Read after the write, as for the second tree, so that ids taken while writing are compared
    // as well.
    const std::string ids = TreeIds::of(tree);
    TK::il::ast::newNodeId(true);
    const auto again = make(RandomTree(seed));
    EXPECT_EQ(text, writtenWithBuffers<Generator>(again));
    EXPECT_EQ(ids, TreeIds::of(again));
}

TEST(TentativeDirective, ChartsAndMachinesAreWrittenAsWithKarmasBuffers)
{
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        expectWrittenAsWithBuffers<TK::il::generator::ChartGenerator<BufferedSink>>(
            seed, [](RandomTree random) { return random.chart(); }, &TK::il::generator::generateChartText);
        expectWrittenAsWithBuffers<TK::il::generator::MachineGenerator<BufferedSink>>(
            seed, [](RandomTree random) { return random.machine(); }, &TK::il::generator::generateMachineText);
        // HasFailure also sees the EXPECT failures of the helper, so the run ends at the first
        // seed that differs.
        if (HasFailure())
            return;
    }
}

} // namespace
