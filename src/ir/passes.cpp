/*
 * Walks the created container tree to enter its objects in the chart, to set the variables'
 * parameters and to order outgoing transitions. The three passes share forEachContainer, so a
 * container is handled before its children. Sorting opens a collection for change only when its
 * execution orders are out of sequence.
 */
#include "ir/passes.hpp"

#include <algorithm>

namespace TK::il {

void registerObjects(ChartBuildContext&, const TK::ir::Container& top, const TK::ir::Chart& chart)
{
    auto& objects = chart->getObjectMapMutable();
    // Containers, junctions, symbols, transitions and ports share this one map, so their ids have
    // to differ across all these kinds.
    const auto enter = [&](const TK::ir::Object& object) {
        object->setChart(chart);
        objects.insert(object, qm::zero::ReportCollision);
    };
    // Default ports carry no database object; named ports do.
    const auto enterPort = [&](const TK::ir::Port& port) {
        // The chart link is set for default ports too; addDefaultPorts gives them no id to be
        // entered under.
        port->setChart(chart);
        if (port->getHasDbObject())
            objects.insert(port, qm::zero::ReportCollision);
    };
    forEachContainer(top, [&](const TK::ir::Container& container) {
        // The exception covers only the container itself: the junctions, symbols, transitions and
        // ports of `top` are still entered below.
        if (container != top) {
            enter(container);
            if (const auto in = container->getDefaultInPort())
                in->setEntryPort(container->getDefaultEntryPort());
            if (const auto out = container->getDefaultOutPort())
                out->setExitPort(container->getDefaultExitPort());
        }
        for (const auto& junction : container->getJunctions())
            enter(junction);
        for (const auto& symbol : container->getSymbols())
            enter(symbol);
        for (const auto& transition : container->getTransitions())
            enter(transition);
        if (const auto& during = container->getDuringPort())
            during->setChart(chart);
        if (const auto& reentry = container->getReentryPort())
            reentry->setChart(chart);
        for (const auto& port : container->getInPorts())
            enterPort(port);
        for (const auto& port : container->getOutPorts())
            enterPort(port);
        for (const auto& port : container->getEntryPorts())
            enterPort(port);
        for (const auto& port : container->getExitPorts())
            enterPort(port);
    });
}

void setUniqueInitParams(ChartBuildContext&, const TK::ir::Container& top)
{
    forEachContainer(top, [](const TK::ir::Container& container) {
        for (const auto& symbol : container->getSymbols()) {
            // Other symbols are passed over before getVariable is called; a data or message symbol
            // with a null variable stays as it is.
            if (!symbol.isa<TK::ir::Data>() && !symbol.isa<TK::ir::Message>())
                continue;
            if (const TK::ir::Variable variable = symbol->getVariable())
                variable->setUniqueInitParam(variable);
        }
    });
}

void sortOutTransitions(ChartBuildContext&, const TK::ir::Container& top, const TK::ir::Chart&)
{
    // Generic because the out, entry, during and junction ports are of different types. A null
    // port is skipped.
    const auto sortPort = [](const auto& port) {
        if (!port)
            return;
        // Transitions already in order would come out of the sort as they are.
        const auto& transitions = port->getOutTransitions();
        // Equal orders count as sorted: 1, 2, 2 is left alone, while 2, 1, 1 is sorted.
        if (!std::is_sorted(transitions.begin(), transitions.end(), &transitionOrderLess))
            sortTransitions(port->getOutTransitionsMutable(), &transitionOrderLess);
    };
    forEachContainer(top, [&](const TK::ir::Container& container) {
        for (const auto& port : container->getOutPorts())
            sortPort(port);
        for (const auto& port : container->getEntryPorts())
            sortPort(port);
        sortPort(container->getDuringPort());
        for (const auto& junction : container->getJunctions())
            sortPort(junction->getOutPort());
    });
}

void sortTransitions(qm::zero::OwnedCollection<TK::ir::Transition>& transitions, TransitionLess less)
{
    // The operation encloses the whole reordering: it is told of the change before an element
    // moves and committed after the sort. If `less` throws, the commit is not reached.
    qm::zero::AbstractOwnedCollection::Operation operation(transitions);
    operation.modifying();
    std::stable_sort(transitions.begin(), transitions.end(), less);
    operation.commit();
}

bool transitionOrderLess(const TK::ir::Transition& a, const TK::ir::Transition& b)
{
    // The comparison must stay strict, as the sort requires. A transition without an
    // executionOrder property has 0 from buildTransition and so comes ahead of those numbered from
    // 1.
    return a->getExecutionOrder() < b->getExecutionOrder();
}

} // namespace TK::il
