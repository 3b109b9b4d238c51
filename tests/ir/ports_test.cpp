/*
 * Puts port blocks into a chart tree by hand, builds the IR and compares the ports of the top
 * virtual state with a table. portsOf flattens the four port collections into one line, so a row
 * can state labels, ids and order in a single string. The rows cover which nodes give a port, how
 * nodes of one category and label are merged, whose id survives and how the result is sorted.
 */
#include "ir/ports.hpp"

#include "ir_fixture.hpp"
#include "tree_fixture.hpp"

#include <exception>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ir_fixture::Json;
using Kind = TK::il::ast::PortNode;

// Kind is an alias of the class PortNode, so Kind::Kind is its enum and Kind::in one of the
// values. The id comes back as the zkid of the port made from the node.
struct PortLayout {
    Kind::Kind kind;
    const char* label;
    TK::il::ast::NodeId id;
};

using BlockLayout = std::vector<PortLayout>;

struct PortsCase {
    const char* name;
    std::vector<BlockLayout> blocks;
    // The ports of the top virtual state, collection by collection, each as
    // label#zkId; a port without a zkId (a default port) as "-".
    const char* ports;
};

// gtest prints parameters with this.
void PrintTo(const PortsCase& row, std::ostream* out)
{
    *out << row.name;
}

// The lone dash in a collection is its default port, which is there without any node. A merged
// port keeps the id that comes first in the block, 105, and not the smallest, 101. Labels compare
// by code unit: B (66) stands before a (97), and b before the longer ba.
const PortsCase portsCases[] = {
    {"DefaultNodesGiveNoPort",
     {{{Kind::in, "default", 101}, {Kind::out, "default", 102}, {Kind::in, "a", 103}}},
     "exitPorts - | outPorts - | inPorts - a#103 | entryPorts -"},
    {"OnePortPerCategoryAndLabel",
     {{{Kind::entry, "a", 101}, {Kind::entry, "b", 102}, {Kind::entry, "a", 103}, {Kind::entry, "b", 104}}},
     "exitPorts - | outPorts - | inPorts - | entryPorts - a#101 b#102"},
    {"ZkIdOfTheGroupsFirstNode",
     {{{Kind::exit, "x", 105}, {Kind::exit, "x", 101}, {Kind::exit, "x", 103}}},
     "exitPorts - x#105 | outPorts - | inPorts - | entryPorts -"},
    {"LabelsBy16BitCodeUnitsPrefixFirst",
     {{{Kind::in, "ba", 101}, {Kind::in, "b", 102}, {Kind::in, "B", 103}, {Kind::in, "a", 104}}},
     "exitPorts - | outPorts - | inPorts - B#103 a#104 b#102 ba#101 | entryPorts -"},
    {"SecondPortBlockIgnored",
     {{{Kind::in, "a", 101}}, {{Kind::in, "b", 102}, {Kind::exit, "c", 103}}},
     "exitPorts - | outPorts - | inPorts - a#101 | entryPorts -"},
    {"EmptyFirstPortBlockHidesTheSecond", {{}, {{Kind::in, "b", 102}}},
     "exitPorts - | outPorts - | inPorts - | entryPorts -"},
    // Out ports after those of kind out: junction in, junction out, reentry,
    // during. The labels sort against that order, so only it gives this one.
    {"JunctionReentryAndDuringNodesGiveOutPortsByCategory",
     {{{Kind::during, "a", 101},
       {Kind::reentry, "b", 102},
       {Kind::junction_out, "c", 103},
       {Kind::junction_in, "d", 104},
       {Kind::out, "z", 105},
       {Kind::junction_in, "a", 106}}},
     "exitPorts - | outPorts - z#105 a#106 d#104 c#103 b#102 a#101 | inPorts - | entryPorts -"},
};

// WithParamInterface adds just the parameter to a fixture that is a test class already;
// TestWithParam would bring in a second testing::Test base.
class PortsTest : public ir_fixture::IrFromTree, public testing::WithParamInterface<PortsCase> {
protected:
    // Appends to the fixture's tree, so a test calls it once; gtest gives each table row a fixture
    // object of its own.
    std::string portsOf(const std::vector<BlockLayout>& blocks)
    {
        for (const BlockLayout& layout : blocks) {
            TK::il::ast::PortList block;
            for (const PortLayout& port : layout)
                tree_fixture::addPort(block, port.kind, port.label, port.id);
            // Done for a layout without ports too: the empty block has to be in the tree to hide
            // the one after it.
            root->children.push_back(block);
        }
        Json top;
        try {
            top = build()["topVirtualState"];
        } catch (const std::exception& e) {
            // A throw becomes part of the compared text, so the failure message shows what was
            // thrown.
            return std::string("threw: ") + e.what();
        }
        std::string text;
        for (const char* collection : {"exitPorts", "outPorts", "inPorts", "entryPorts"}) {
            text += text.empty() ? "" : " | ";
            text += collection;
            // Looks for zkid before reading it, since a const Json must not be indexed with a key
            // it lacks. A named port gives a#103, a default port a dash.
            for (const Json& port : top[collection])
                text += port.contains("zkid") ? " " + port["label"].get<std::string>() + "#" +
                                                    std::to_string(port["zkid"].get<unsigned>())
                                              : std::string(" -");
        }
        return text;
    }
};

TEST_P(PortsTest, NamedPortsOfTheFirstPortBlock)
{
    EXPECT_EQ(portsOf(GetParam().blocks), GetParam().ports);
}

// gtest needs test names that are unique and made of letters, digits or underscores, so a new
// row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(PortBlocks, PortsTest, testing::ValuesIn(portsCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
