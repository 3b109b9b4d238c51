#include "generator/generate.hpp"
#include "generator/trees.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace generator_test;
using TK::il::generator::generateChartText;

std::string golden(const std::string& name)
{
    std::ifstream file(std::string(VKTK_IL_TEST_DATA) + "/generator/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ChartGeneratorTest, WorkedExample)
{
    const auto text = generateChartText(workedExample());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, golden("worked_example.chart") + " ");
}

} // namespace
