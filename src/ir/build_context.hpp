#pragma once

#include "ast/nodes.hpp"
#include "ir/views.hpp"

#include <qm/zero/model.hpp>
#include <tk/ir/ir.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace TK::il {

// The state of one parseChart call, handed to every builder and pass. The
// syntax tree it points into outlives it.
struct ChartBuildContext {
    // Fills the context builder: the bare top virtual box, zeroed diagnostic
    // settings, is-in-library false, and the chart with its whole content.
    ChartBuildContext(const qm::zero::Model& model, const ast::ChartHandle* chart);

    // The chart's root state, which the chart and its top virtual state stand for.
    ir::StateAdapter<void> rootState() const { return ir::StateAdapter<void>(chartNode->get().root); }

    qm::zero::Model model;
    const ast::ChartHandle* chartNode;
    TK::ir::Context::Builder contextBuilder;
    // Every built transition's node, by node id; the first entry of an id wins.
    std::map<std::uint32_t, const ast::TransitionHandle*> transitionNodesById;

    // Lookups that keep the linking of transition ends linear; they hold no
    // state of the IR. The children of each state by name, and the first
    // named container port of each label, per container and port collection.
    ir::NameIndex names;
    std::map<std::pair<const void*, int>, std::unordered_map<std::u16string, TK::ir::Port>> portsByLabel;
};

// Creates the whole IR from the context builder in one creation, then runs the
// passes over the created chart.
TK::ir::Context buildContext(ChartBuildContext& context);

} // namespace TK::il
