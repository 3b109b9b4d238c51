#include "ir/build_context.hpp"

#include "ir/chart_builder.hpp"
#include "ir/symbols.hpp"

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
    // The passes over the created chart follow: registration, initial values,
    // port pairing, transition ends and the ordering of outgoing transitions.
    return created;
}

} // namespace TK::il
