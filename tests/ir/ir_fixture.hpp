#pragma once

// Builds the IR of a chart text through parseChart and reads it back as the
// dump's JSON, for the tests of the IR construction.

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

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ir_fixture
