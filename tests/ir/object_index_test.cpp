#include "ir/object_index.hpp"

#include "ir_fixture.hpp"
#include "tree_fixture.hpp"

#include <string>
#include <vector>

namespace {

struct IndexCase {
    const char* name;
    unsigned spacing; // between the zkIds given to the states; 0 keeps the counted ones
};

class ObjectIndexTest : public ir_fixture::IrFromTree, public ::testing::WithParamInterface<IndexCase> {};

// Every id of the map gives its object, and every other id nothing, whether
// the ids are dense enough to index the array or are hashed.
TEST_P(ObjectIndexTest, GivesWhatTheMapGives)
{
    for (unsigned i = 0; i < 40; ++i) {
        auto& state = tree_fixture::addState(*root, "S" + std::to_string(i), TK::il::ast::StateNode::atomic).get();
        if (GetParam().spacing != 0)
            state.id = 7 + i * GetParam().spacing;
    }
    TK::il::ast::linkParents(chart);
    TK::il::ChartBuildContext context(model, &chart);
    const TK::ir::Context created = TK::il::buildContext(context);
    const auto& objects = created->getChart()->getObjectMap();
    ASSERT_GE(objects.size(), 40u);
    const TK::il::ObjectIndex index(objects);

    std::vector<unsigned> absent = {0u, 1u, 6u, 4000000000u};
    for (const auto& [id, object] : objects) {
        EXPECT_EQ(index[id], object) << id;
        absent.push_back(id + 1);
        absent.push_back(id + 1000);
    }
    for (const unsigned id : absent) {
        if (objects[id])
            continue;
        EXPECT_FALSE(index[id]) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, ObjectIndexTest,
                         ::testing::Values(IndexCase{"counted", 0}, IndexCase{"sparse", 99991}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
