#pragma once

// The passes that link ports: the pairing of named container ports by label,
// and the source and destination ports of every transition, found from the
// ends written in the syntax tree.

#include "ast/nodes.hpp"
#include "ir/build_context.hpp"

#include <tk/ir/ir.hpp>

namespace TK::il {

// In every container of the subtree: each named in port is linked to the
// entry port of its label and each named exit port to the out port of its
// label (the last such port when several share a label).
void pairContainerPorts(ChartBuildContext& context, const TK::ir::Container& top);

// Gives every transition of the subtree its destination and then its source
// port, from its node in the context. A transition without a node:
// std::out_of_range; an end whose path names nothing reachable:
// TK::il::UnresolvedTransitionEnd.
void linkTransitionPorts(ChartBuildContext& context, const TK::ir::Container& top, const TK::ir::Chart& chart);

// The container's in, entry, out or exit port (by the end's kind) with the
// end's label, created on first use from the end and paired with its twin of
// the same label. Null for an end of any other kind.
TK::ir::Port getOrCreatePort(ChartBuildContext& context, const ast::PortHandle& end,
                             const TK::ir::Container& container);

} // namespace TK::il
