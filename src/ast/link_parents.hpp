#pragma once

#include "ast/nodes.hpp"

namespace TK::il::ast {

// What the recursive step carries down: the handle of the state whose body is
// being walked, and the chart being linked. Neither owns anything.
struct LinkContext {
    StateHandle* parent;
    ChartNode* chart;
};

// Sets the back links of a parsed chart: every state's chart and (but for the
// root) parent, the owner of every scope, junction, transition and port-block
// node, and every symbol's scope. Gives the root state id 0. Transition ends
// and properties are not visited.
void linkParents(ChartHandle& chart);

void linkStateChild(Child& child, const LinkContext& context);

} // namespace TK::il::ast
