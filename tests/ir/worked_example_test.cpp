#include "ir_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ir_fixture;

// The example chart of the reader's tests, from text to the whole IR dump:
// every container, port and symbol, each transition's source and
// destination, the named port that an end creates, and the object map.
class WorkedExampleTest : public IrFromText {
protected:
    static Json expected() { return Json::parse(readFile(VKTK_IL_TEST_DATA "/ir/worked_example.json")); }

    Json actual() { return dump(readFile(VKTK_IL_TEST_DATA "/parser/worked_example.chart")); }

    // Equal including the order of keys; the patch names what differs.
    static void expectSame(const Json& actual, const Json& expected)
    {
        const Json patch = Json::diff(actual, expected);
        EXPECT_TRUE(actual == expected) << (patch.empty() ? std::string("the keys differ in order")
                                                          : patch.dump(2));
    }
};

TEST_F(WorkedExampleTest, WholeIr)
{
    expectSame(actual(), expected());
}

} // namespace
