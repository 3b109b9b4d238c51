#pragma once

// Builds the IR of a chart text through parseChart, or of a tree made by
// hand, and reads it back as the dump's JSON, for the tests of the IR
// construction.

#include "ast/link_parents.hpp"
#include "ast/node_id.hpp"
#include "ast/nodes.hpp"
#include "ir/build_context.hpp"
#include "vktk_il/parse_chart.hpp"

#include <qm/zero/model.hpp>
#include <tk/ir/dump.hpp>
#include <tk/ir/ir.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace ir_fixture {

using Json = TK::ir::Json;

class IrFromText : public ::testing::Test {
protected:
    TK::ir::Context build(const std::string& text) { return TK::il::parseChart(model, text); }

    Json dump(const std::string& text) { return TK::ir::toJson(build(text)); }

    // The top virtual state of the chart built from text.
    Json topState(const std::string& text) { return dump(text)["chart"]["topVirtualState"]; }

    qm::zero::Model model = qm::zero::Model::create();
};

// A tree made by hand, which may hold what the chart text cannot (port
// blocks), built as parseChart builds a parsed one.
class IrFromTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        TK::il::ast::newNodeId(true);
        root = &chart.get().root.get();
        root->name = "Top";
    }

    // The dump of the chart.
    Json build()
    {
        TK::il::ast::linkParents(chart);
        TK::il::ChartBuildContext context(model, &chart);
        return TK::ir::toJson(TK::il::buildContext(context))["chart"];
    }

    qm::zero::Model model = qm::zero::Model::create();
    TK::il::ast::ChartHandle chart;
    TK::il::ast::StateNode* root = nullptr;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ir_fixture
