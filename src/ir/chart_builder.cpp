/*
 * Turns a chart's root state into a chart builder. The root's properties become the chart's flags
 * and numbers, falling back to false or zero, and the root's body goes into a top virtual state.
 * buildChart picks the kind of top state and hands it to fillTopState, which sets the state's own
 * fields and then has populateContainer add the content.
 */
#include "ir/chart_builder.hpp"

#include "ir/container_builders.hpp"
#include "ir/properties.hpp"

#include <yb/i18n/ustring.hpp>

namespace TK::il {

namespace {

using ChartImpl = TK::ir::Chart::Impl::BuilderImpl;

// Pairs a property key with the setter it feeds, so that a run of flags can be written as a table.
// The two names need not match: "hasStateConfig" feeds doSetHasExportedStateConfig.
struct ChartFlag {
    const char* key;
    void (ChartImpl::*set)(const bool&);
};

// Each is set whether its key is there or not; an absent key sets false.
void setFlags(ChartImpl& chart, const ir::StateAdapter<void>& root, std::initializer_list<ChartFlag> flags)
{
    for (const ChartFlag& flag : flags)
        (chart.*flag.set)(booleanOr(getStateProperty(root, flag.key), false));
}

} // namespace

template <class B>
void fillTopState(ChartBuildContext& context, B& topState)
{
    const ir::StateAdapter<void> root = context.rootState();
    // The top state takes 0 and not the root node's id, whereas child containers take the id of
    // their node.
    topState.doSetZkid(0);
    topState.doSetNumber(unsignedOr(getStateProperty(root, "number"), 0));
    topState.doSetName(yb::i18n::to_ustring(root->name));
    // The boolean becomes enumerator value 0 or 1, so an absent key gives 0. The key is not the
    // "actionLanguage" that getActionLanguage reads for child containers.
    topState.doSetActionLanguage(
        TK::ir::ActionLanguage(booleanOr(getStateProperty(root, "hasCorvixActionLanguage"), false)));
    topState.doSetHasDbObject(true);
    topState.doSetDescription(yb::i18n::to_ustring(getStateProperty(root, "description")));
    populateContainer(context, topState, root);
}

// The template's body is in this source, so other sources can link only to the instantiations made
// here. A further kind of top state needs its own line.
template void fillTopState<TK::ir::ExclusiveState::Builder>(ChartBuildContext&, TK::ir::ExclusiveState::Builder&);
template void fillTopState<TK::ir::ParallelState::Builder>(ChartBuildContext&, TK::ir::ParallelState::Builder&);

std::unique_ptr<TK::ir::Chart::Builder> buildChart(ChartBuildContext& context)
{
    auto chart = std::make_unique<TK::ir::Chart::Builder>(context.model);
    const ir::StateAdapter<void> root = context.rootState();
    setFlags(*chart, root,
             {
                 {"isKroBased", &ChartImpl::doSetIsKroBased},
                 {"isDesChart", &ChartImpl::doSetIsDesChart},
                 {"isTeskel", &ChartImpl::doSetIsTeskel},
                 {"isVariableSizingOn", &ChartImpl::doSetIsVariableSizingOn},
                 {"isTruthTableChart", &ChartImpl::doSetIsTruthTableChart},
                 {"isMooreBased", &ChartImpl::doSetIsMooreBased},
                 {"isReactiveTestingTable", &ChartImpl::doSetIsReactiveTestingTable},
                 {"isAtomicSubchart", &ChartImpl::doSetIsAtomicSubchart},
                 {"isStateEventTable", &ChartImpl::doSetIsStateEventTable},
                 {"isStateTransitionTable", &ChartImpl::doSetIsStateTransitionTable},
                 {"isRequirementsTable", &ChartImpl::doSetIsRequirementsTable},
                 {"hasExecuteAtInit", &ChartImpl::doSetHasExecuteAtInit},
                 {"hasInitOutputsOnWakeup", &ChartImpl::doSetHasInitOutputsOnWakeup},
                 {"isUpdateMethodContinuous", &ChartImpl::doSetIsUpdateMethodContinuous},
                 {"hasSaturationOnIntegerOverflow", &ChartImpl::doSetHasSaturationOnIntegerOverflow},
                 {"hasImplicitCasting", &ChartImpl::doSetHasImplicitCasting},
                 {"supportsSymbolicDimensions", &ChartImpl::doSetSupportsSymbolicDimensions},
                 {"generatePreprocessorConditionals", &ChartImpl::doSetGeneratePreprocessorConditionals},
             });
    chart->doSetCoder(nullptr);
    chart->doSetZkIdHighWaterMark(unsignedOr(getStateProperty(root, "zkIdHighWaterMark"), 0));
    setFlags(*chart, root, {{"hasStateConfig", &ChartImpl::doSetHasExportedStateConfig}});

    // Every type but parallel gets an exclusive top state, even a root that is typed as a box. The
    // branches are separate because the two builders are different types. Each top state is filled
    // while it is still held here, then moved into the chart.
    if (root->type == ast::StateNode::parallel) {
        auto top = std::make_unique<TK::ir::ParallelState::Builder>(context.model);
        fillTopState(context, *top);
        chart->doSetTopVirtualState(std::move(top));
    } else {
        auto top = std::make_unique<TK::ir::ExclusiveState::Builder>(context.model);
        fillTopState(context, *top);
        chart->doSetTopVirtualState(std::move(top));
    }

    // These four are read only once the whole content is built.
    setFlags(*chart, root, {{"hasDataTypeOverride", &ChartImpl::doSetHasDataTypeOverride}});
    chart->doSetTimeResolution(doubleOr(getStateProperty(root, "timeResolution"), 0.0));
    setFlags(*chart, root,
             {
                 {"hasOptimizeAbsTimeLogic", &ChartImpl::doSetHasOptimizeAbsTimeLogic},
                 {"isPlantModel", &ChartImpl::doSetIsPlantModel},
             });
    return chart;
}

} // namespace TK::il
