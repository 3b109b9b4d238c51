#include "ir/build_context.hpp"

#include "ir/chart_builder.hpp"
#include "ir/passes.hpp"
#include "ir/symbols.hpp"
#include "ir/transition_ends.hpp"

#include <boost/uuid/nil_generator.hpp>

namespace TK::il {

ChartBuildContext::ChartBuildContext(const qm::zero::Model& model_, const ast::ChartHandle* chart)
    : model(model_), chartNode(chart), contextBuilder(model)
{
    auto topVirtualBox = std::make_unique<TK::ir::Box::Builder>(model);
    TK::ir::Box::Builder& box = *topVirtualBox;
    contextBuilder.doSetTopVirtualBox(std::move(topVirtualBox));
    contextBuilder.doSetDiagSettings(TK::ir::DiagnosticSettings{});
    contextBuilder.doSetIsInLibrary(false);
    addSymbolBuilders(*this, box);
    contextBuilder.doSetChart(buildChart(*this));
}

TK::ir::Context buildContext(ChartBuildContext& context)
{
    TK::ir::Context created = qm::zero::create<TK::ir::Context>(context.contextBuilder, boost::uuids::nil_uuid());
    setUniqueInitParams(context, created->getTopVirtualBox());
    if (!created->hasChart())
        return created;
    const TK::ir::Chart chart = created->getChart();
    const TK::ir::Container top = chart->getTopVirtualState();
    if (!top)
        return created;
    top->setChart(chart);
    chart->getObjectMapMutable().insert(top, qm::zero::ReportCollision);
    registerObjects(context, top, chart);
    setUniqueInitParams(context, top);
    pairContainerPorts(context, top);
    linkTransitionPorts(context, top, chart);
    sortOutTransitions(context, top, chart);
    return created;
}

} // namespace TK::il
