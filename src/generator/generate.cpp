#include "generator/generate.hpp"

#include "generator/chart_generator.hpp"
#include "generator/machine_generator.hpp"

#include <boost/spirit/home/karma/char/char.hpp>
#include <boost/spirit/home/karma/generate.hpp>

#include <iterator>

namespace TK::il::generator {

namespace {

using Sink = std::back_insert_iterator<std::string>;

// The delimiter is written only after the start rule: its rules have none.
template <typename Generator, typename Handle>
boost::optional<std::string> generateText(const Handle& handle)
{
    const Generator generator;
    std::string text;
    Sink sink(text);
    if (!boost::spirit::karma::generate_delimited(sink, generator, boost::spirit::karma::lit(' '), handle))
        return boost::none;
    return text;
}

} // namespace

boost::optional<std::string> generateChartText(const ast::ChartHandle& chart)
{
    return generateText<ChartGenerator<Sink>>(chart);
}

boost::optional<std::string> generateMachineText(const ast::MachineHandle& machine)
{
    return generateText<MachineGenerator<Sink>>(machine);
}

} // namespace TK::il::generator
