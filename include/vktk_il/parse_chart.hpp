#pragma once

// The library's one entry point.

#include "vktk_il/errors.hpp"
#include "vktk_il/export.hpp"

#include <qm/zero/model.hpp>
#include <tk/ir/ir.hpp>

#include <string>

namespace TK::il {

// Reads a chart text and builds the chart's IR in `model`: a new context
// holding the chart, its states, boxes, functions, ports, junctions,
// transitions, data, events and messages. A failed call leaves the model as
// it was. Failures, each of its own type:
//   boost::bad_optional_access       the text does not parse (the reason, when
//                                    an expectation failed, is on standard error)
//   boost::spirit::qi::expectation_failure<std::string::const_iterator>
//                                    a block comment opened after the chart is
//                                    never closed
//   TK::il::NestingTooDeep           states nested deeper than maxStateNesting
//   boost::bad_lexical_cast          a property text that does not convert
//   TK::il::UnresolvedTransitionEnd  a transition end that names no reachable
//                                    state or junction
//   foundation::core::except::Exception, std::out_of_range
//                                    from the model framework and the IR passes
//                                    (a duplicate key in the chart's object map,
//                                    an element of another model, a transition
//                                    without its node); not for charts read
//                                    from text
// One call may run at a time in a process.
VKTK_IL_API TK::ir::Context parseChart(const qm::zero::Model& model, const std::string& text);

} // namespace TK::il
