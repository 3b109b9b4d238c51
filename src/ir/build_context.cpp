/*
 * Fills a context builder from a chart's syntax tree, creates the IR from it in one go, then runs
 * the passes that work on created objects. The ChartBuildContext constructor does the filling, and
 * buildContext takes the same object afterwards. TransitionNodeMap holds the transition nodes in
 * an array that is sorted only when a reader needs it.
 */
#include "ir/build_context.hpp"

#include "ir/chart_builder.hpp"
#include "ir/passes.hpp"
#include "ir/symbols.hpp"
#include "ir/transition_ends.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <algorithm>
#include <stdexcept>

namespace TK::il {

namespace {

bool idLess(const TransitionNodeMap::value_type& a, const TransitionNodeMap::value_type& b)
{
    return a.first < b.first;
}

bool sameId(const TransitionNodeMap::value_type& a, const TransitionNodeMap::value_type& b)
{
    return a.first == b.first;
}

} // namespace

void TransitionNodeMap::emplace(std::uint32_t id, const ast::TransitionHandle* node)
{
    // Ids 3, 5, 5 drop the second 5 at once. Ids 3, 5, 4 clear the flag, and from then on repeats
    // are appended as well and fall away in settled().
    if (ordered_ && !entries_.empty() && entries_.back().first >= id) {
        if (entries_.back().first == id)
            return;
        ordered_ = false;
    }
    entries_.emplace_back(id, node);
}

TransitionNodeMap::const_iterator TransitionNodeMap::find(std::uint32_t id) const
{
    const auto& entries = settled();
    // idLess compares ids alone, so the probe needs no node.
    const auto found = std::lower_bound(entries.begin(), entries.end(), value_type(id, nullptr), &idLess);
    return found != entries.end() && found->first == id ? found : entries.end();
}

const ast::TransitionHandle* TransitionNodeMap::at(std::uint32_t id) const
{
    const auto found = find(id);
    // find has already settled the entries, so end() belongs to the same array and does not
    // reorder it.
    if (found == end())
        throw std::out_of_range("map::at");
    return found->second;
}

void TransitionNodeMap::clear()
{
    entries_.clear();
    ordered_ = true;
}

// A stable sort keeps the entries of one id in the order they came, so the
// first of them is the one kept.
const std::vector<TransitionNodeMap::value_type>& TransitionNodeMap::settled() const
{
    if (!ordered_) {
        std::stable_sort(entries_.begin(), entries_.end(), &idLess);
        entries_.erase(std::unique(entries_.begin(), entries_.end(), &sameId), entries_.end());
        ordered_ = true;
    }
    return entries_;
}

ChartBuildContext::ChartBuildContext(const qm::zero::Model& model_, const ast::ChartHandle* chart)
    : model(model_), chartNode(chart), contextBuilder(model)
{
    auto topVirtualBox = std::make_unique<TK::ir::Box::Builder>(model);
    // Taken before the pointer is moved away. The move leaves the builder itself in place, and the
    // symbols are added through this reference once the context builder owns it.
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
    // The top state gets its chart and its object map entry here, before registerObjects is given
    // both.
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
