// A text that the chart reader (or, failing that, the machine reader) accepts
// is written by the generator and read again: the two trees must be the same,
// ids and back links aside, and writing the second gives the same text.

#include "ast/node_id.hpp"
#include "fuzz_support.hpp"
#include "generator/generate.hpp"
#include "generator/tree_equality.hpp"
#include "parser/parse_chart_text.hpp"
#include "parser/parse_machine_text.hpp"
#include "vktk_il/errors.hpp"

#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <type_traits>

namespace {

struct Chart {
    static boost::optional<TK::il::ast::ChartHandle> read(const std::string& text)
    {
        return TK::il::parser::parseChartText(text);
    }
    static boost::optional<std::string> write(const TK::il::ast::ChartHandle& chart)
    {
        return TK::il::generator::generateChartText(chart);
    }
};

struct Machine {
    static boost::optional<TK::il::ast::MachineHandle> read(const std::string& text)
    {
        return TK::il::parser::parseMachineText(text);
    }
    static boost::optional<std::string> write(const TK::il::ast::MachineHandle& machine)
    {
        return TK::il::generator::generateMachineText(machine);
    }
};

// The reader's documented failures: nothing to write.
template <typename Kind>
auto readOrNothing(const std::string& text) -> decltype(Kind::read(text))
{
    try {
        return Kind::read(text);
    } catch (const boost::spirit::qi::expectation_failure<std::string::const_iterator>&) {
    } catch (const TK::il::NestingTooDeep&) {
    }
    return boost::none;
}

// False when the reader does not take the text.
template <typename Kind>
bool roundTrip(const std::string& text)
{
    const auto first = readOrNothing<Kind>(text);
    if (!first)
        return false;
    const auto written = Kind::write(*first);
    if (!written) {
        // A machine without charts cannot be written; the reader takes one.
        if constexpr (std::is_same_v<Kind, Machine>)
            if (first->get().charts.empty())
                return true;
        fuzz_support::finding("the generator cannot write a tree the reader made");
    }
    const auto second = readOrNothing<Kind>(*written);
    if (!second)
        fuzz_support::finding("the reader rejects the written text:\n" + *written);
    const std::string difference = generator_test::TreeDifference::between(*first, *second);
    if (!difference.empty())
        fuzz_support::finding("the trees differ at " + difference + "\nwritten as:\n" + *written);
    if (Kind::write(*second) != written)
        fuzz_support::finding("the second writing differs from the first");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz_support::textOf(data, size);
    TK::il::ast::newNodeId(true);
    if (!roundTrip<Chart>(text))
        roundTrip<Machine>(text);
    return 0;
}
