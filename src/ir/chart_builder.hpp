#pragma once

#include "ir/build_context.hpp"

#include <tk/ir/ir.hpp>

#include <memory>

namespace TK::il {

// The chart: its flags from the root state's properties and its top virtual
// state, which stands for the root state and holds the root's whole body.
std::unique_ptr<TK::ir::Chart::Builder> buildChart(ChartBuildContext& context);

// The top virtual state's own fields, then its content like any container's.
template <class B>
void fillTopState(ChartBuildContext& context, B& topState);

} // namespace TK::il
