#pragma once

#include "ast/nodes.hpp"
#include "ir/port_labels.hpp"
#include "ir/views.hpp"

#include <qm/zero/model.hpp>
#include <tk/ir/ir.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TK::il {

// Transition nodes by node id, iterated in the order of the ids; the first
// entry of an id wins. The builders enter them nearly in that order, so the
// entries are kept in one array, appended, and put in order on the first
// reading that finds them out of order.
class TransitionNodeMap {
public:
    using value_type = std::pair<std::uint32_t, const ast::TransitionHandle*>;
    using const_iterator = std::vector<value_type>::const_iterator;

    // Enters the node unless its id is there already.
    void emplace(std::uint32_t id, const ast::TransitionHandle* node);
    const_iterator find(std::uint32_t id) const;
    // std::out_of_range ("map::at") for an id that is not there.
    const ast::TransitionHandle* at(std::uint32_t id) const;

    const_iterator begin() const { return settled().begin(); }
    const_iterator end() const { return settled().end(); }
    std::size_t size() const { return settled().size(); }
    void clear();

private:
    const std::vector<value_type>& settled() const;

    // Ordered by id without repeats, unless `ordered_` is false.
    mutable std::vector<value_type> entries_;
    mutable bool ordered_ = true;
};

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
    TransitionNodeMap transitionNodesById;

    // Lookups that keep the linking of transition ends linear; they hold no
    // state of the IR. The children of each state by name, and the first
    // named container port of each label, per container and port collection.
    ir::NameIndex names;
    std::map<std::pair<const void*, int>, PortLabelTable> portsByLabel;
    // The label of the transition end being linked, in UTF-16.
    std::u16string endLabel;
};

// Creates the whole IR from the context builder in one creation, then runs the
// passes over the created chart.
TK::ir::Context buildContext(ChartBuildContext& context);

} // namespace TK::il
