#pragma once

#include "generator/machine_generator.hpp"

#include "ast/tree_adapted.hpp"

#include <boost/spirit/include/karma_plus.hpp>
#include <boost/spirit/include/karma_sequence.hpp>
#include <boost/spirit/include/karma_string.hpp>

namespace TK::il::generator {

template <typename OutputIterator>
MachineGenerator<OutputIterator>::MachineGenerator() : MachineGenerator::base_type(start)
{
    using boost::spirit::karma::lit;

    // A chart that cannot be written keeps the "chart " it wrote before failing.
    start = lit("machine {\n") << +chartGenerator.start << lit("}\n");
}

} // namespace TK::il::generator
