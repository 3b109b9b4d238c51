#pragma once

// The machine text generator. Included only by the generator's sources: it
// brings in Karma.

#include "generator/chart_generator.hpp"

namespace TK::il::generator {

template <typename OutputIterator>
struct MachineGenerator : boost::spirit::karma::grammar<OutputIterator, ast::MachineHandle()> {
    MachineGenerator();

    boost::spirit::karma::rule<OutputIterator, ast::MachineHandle()> start;
    ChartGenerator<OutputIterator> chartGenerator;
};

} // namespace TK::il::generator
