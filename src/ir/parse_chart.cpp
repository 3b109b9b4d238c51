#include "vktk_il/parse_chart.hpp"

#include "ast/link_parents.hpp"
#include "ast/node_id.hpp"
#include "ir/build_context.hpp"
#include "parser/parse_chart_text.hpp"

namespace TK::il {

TK::ir::Context parseChart(const qm::zero::Model& model, const std::string& text)
{
    ast::newNodeId(true);
    boost::optional<ast::ChartHandle> parsed = parser::parseChartText(text);
    ast::ChartHandle& chart = parsed.value();
    ast::linkParents(chart);
    // Everything this call creates leaves the model again when it fails.
    qm::zero::Transaction transaction(model);
    ChartBuildContext context(model, &chart);
    TK::ir::Context result = buildContext(context);
    transaction.commit();
    return result;
}

} // namespace TK::il
