/*
 * Runs two passes over finished IR, setting unique init params and registering objects, and checks
 * how outgoing transitions are ordered. One fixture assembles containers from builders and calls a
 * pass directly, so ids, absent variables and duplicate keys can be chosen freely. The other
 * parses chart text and reads the JSON dump of the whole build, which shows the passes' results
 * together with what the build adds around them. The hand-built tests keep one order: fill the
 * builders, turn them into a chart with createChart, run the pass, then read the chart back
 * through its handles.
 */
#include "ir/passes.hpp"

#include "ast/link_parents.hpp"
#include "ir_fixture.hpp"
#include "parser/parse_chart_text.hpp"
#include "platform/ir_support.hpp"

#include <foundation/core/except/exception.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ir_fixture::Json;

// The passes on IR built by hand from builders. They take the build context
// only to hand it on, so one made from the smallest chart serves.
class PassesOnBuiltIr : public ir_test::IrTest {
protected:
    // The tree gets its parent links before the context is made over it. The optional is
    // dereferenced without a check, so the text given here has to parse.
    PassesOnBuiltIr() : tree(TK::il::parser::parseChartText("chart A;"))
    {
        TK::il::ast::linkParents(*tree);
        context.emplace(model, &*tree);
    }

    // Takes over the finished top state and sets nothing else on the chart. Callers give up their
    // builder with std::move, so symbols and containers have to be added before this call.
    TK::ir::Chart createChart(std::unique_ptr<TK::ir::ExclusiveState::Builder> top)
    {
        auto builder = make<TK::ir::Chart::Builder>();
        builder->doSetTopVirtualState(std::move(top));
        return qm::zero::create<TK::ir::Chart>(*builder);
    }

    // With withVariable false the symbol keeps a null variable, the case that setUniqueInitParams
    // has to step over.
    template <class B>
    std::unique_ptr<B> makeSymbol(unsigned zkid, bool withVariable = true)
    {
        auto symbol = make<B>();
        symbol->doSetZkid(zkid);
        if (withVariable)
            symbol->doSetVariable(make<TK::ir::Variable::Builder>());
        return symbol;
    }

    // The label p is the same for each port made here, so tests tell the ports apart by zkid and
    // position. hasDbObject decides whether registration enters the port in the object map.
    template <class B>
    std::unique_ptr<B> makeNamedPort(unsigned zkid, bool hasDbObject)
    {
        auto port = make<B>();
        port->doSetZkid(zkid);
        port->doSetLabel(u"p");
        port->doSetHasDbObject(hasDbObject);
        return port;
    }

    // Declared before context, whose constructor gets the address of the handle held here: members
    // are destroyed in reverse order, so the tree outlives the context.
    boost::optional<TK::il::ast::ChartHandle> tree;
    std::optional<TK::il::ChartBuildContext> context;
};

// Three levels carry symbols: the top state (10 to 13), a box in it (21) and a function in the box
// (31). Checking the top level alone would also pass with a walk that does not descend.
TEST_F(PassesOnBuiltIr, UniqueInitParamOfEveryDataAndMessageVariableAtAnyDepth)
{
    auto top = makeContainer<TK::ir::ExclusiveState::Builder>(0);
    top->doAddSymbols(makeSymbol<TK::ir::Data::Builder>(10));
    top->doAddSymbols(makeSymbol<TK::ir::Message::Builder>(11));
    top->doAddSymbols(makeSymbol<TK::ir::Event::Builder>(12));
    top->doAddSymbols(makeSymbol<TK::ir::Data::Builder>(13, false));
    auto box = makeContainer<TK::ir::Box::Builder>(20);
    box->doAddSymbols(makeSymbol<TK::ir::Data::Builder>(21));
    auto function = makeContainer<TK::ir::GraphicalFunction::Builder>(30);
    function->doAddSymbols(makeSymbol<TK::ir::Message::Builder>(31));
    // A builder is moved into its parent once its own children are in, so the nesting is put
    // together from the inside out.
    box->doAddContainers(std::move(function));
    top->doAddContainers(std::move(box));
    const TK::ir::Chart chart = createChart(std::move(top));
    const TK::ir::Container state = chart->getTopVirtualState();

    TK::il::setUniqueInitParams(*context, state);

    const auto& symbols = state->getSymbols();
    const TK::ir::Container boxElement = state->getContainers()[0];
    // Picks the symbols 10 and 11 of the top state, 21 of the box and 31 of the function.
    for (const TK::ir::Symbol& symbol : {symbols[0], symbols[1], boxElement->getSymbols()[0],
                                         boxElement->getContainers()[0]->getSymbols()[0]}) {
        const TK::ir::Variable variable = symbol->getVariable();
        ASSERT_TRUE(variable) << symbol->getZkid();
        // The pass points a variable at itself, so the expected value is the variable the getter
        // was called on.
        EXPECT_EQ(variable->getUniqueInitParam(), variable) << symbol->getZkid();
    }
    // An event's variable, had it one, is left alone; data without a variable is passed over.
    EXPECT_FALSE(symbols[2]->getVariable()->isSet(TK::ir::Variable::Impl::UniqueInitParamBit));
    // Symbol 13 still has none, so the pass does not create a variable either.
    EXPECT_FALSE(symbols[3]->getVariable());
}

// Registration does two separate things: it links objects to their chart, and it enters those with
// a database object in the chart's map under their zkid. They are checked apart, because an object
// can get the link without the entry.
TEST_F(PassesOnBuiltIr, RegistrationEntersObjectsWithADatabaseIdentity)
{
    auto top = makeContainer<TK::ir::ExclusiveState::Builder>(0);
    top->doAddSymbols(makeSymbol<TK::ir::Data::Builder>(4));
    top->doAddJunctions(makeJunction(5));
    top->doAddTransitions(makeTransition(6));
    top->doAddInPorts(makeNamedPort<TK::ir::ContainerInPort::Builder>(7, true));
    top->doAddOutPorts(makeNamedPort<TK::ir::ContainerOutPort::Builder>(8, false));
    // Added last but with the lowest id: the keys are expected in rising order, 3 before 4,
    // whatever the order of adding.
    top->doAddContainers(makeContainer<TK::ir::AtomicSubchart::Builder>(3));
    const TK::ir::Chart chart = createChart(std::move(top));
    const TK::ir::Container state = chart->getTopVirtualState();

    TK::il::registerObjects(*context, state, chart);

    std::vector<unsigned> keys;
    for (const auto& entry : chart->getObjectMap())
        keys.push_back(entry.first);
    // The top virtual state is the caller's; the port without a database object stays out.
    EXPECT_EQ(keys, (std::vector<unsigned>{3, 4, 5, 6, 7}));
    // Index 1, because makeContainer has already put a port at index 0.
    EXPECT_EQ(chart->getObjectMap()[7], state->getInPorts()[1]);
    // The container handed to the pass gets no chart link itself, although its ports and contents
    // do.
    EXPECT_FALSE(state->getChart());
    // The out port at index 1 is the one with zkid 8: it is linked to the chart although the map
    // leaves it out.
    for (const TK::ir::Object& object :
         {TK::ir::Object(state->getDuringPort()), TK::ir::Object(state->getReentryPort()),
          TK::ir::Object(state->getDefaultInPort()), TK::ir::Object(state->getOutPorts()[1]),
          TK::ir::Object(state->getSymbols()[0]), TK::ir::Object(state->getContainers()[0])})
        EXPECT_EQ(object->getChart(), chart) << object->getZkid();
    // The junction is entered under 5, but the pass does not go on to the junction's own two
    // ports.
    const TK::ir::Junction junction = state->getJunctions()[0];
    EXPECT_FALSE(junction->getInPort()->getChart());
    EXPECT_FALSE(junction->getOutPort()->getChart());

    // A child's default ports are linked in pairs, the top virtual state's are not.
    const TK::ir::Container child = state->getContainers()[0];
    EXPECT_EQ(child->getDefaultInPort()->getEntryPort(), child->getDefaultEntryPort());
    EXPECT_EQ(child->getDefaultOutPort()->getExitPort(), child->getDefaultExitPort());
    // isSet asks whether the field was ever given a value, so a port that was handed a null
    // partner would fail here, which the getter alone could not show.
    EXPECT_FALSE(state->getDefaultInPort()->isSet(TK::ir::ContainerInPort::Impl::EntryPortBit));
    EXPECT_FALSE(state->getDefaultOutPort()->isSet(TK::ir::ContainerOutPort::Impl::ExitPortBit));
}

// Both junctions have zkid 5, one in the top state and one in the child. The map serves the whole
// chart, so ids have to be unique across levels and not just within one container.
TEST_F(PassesOnBuiltIr, RegistrationReportsADuplicateKey)
{
    auto top = makeContainer<TK::ir::ExclusiveState::Builder>(0);
    auto child = makeContainer<TK::ir::AtomicSubchart::Builder>(3);
    child->doAddJunctions(makeJunction(5));
    top->doAddJunctions(makeJunction(5));
    top->doAddContainers(std::move(child));
    const TK::ir::Chart chart = createChart(std::move(top));
    // Caught by hand because the exception's id is checked as well as its type, which EXPECT_THROW
    // cannot do.
    try {
        TK::il::registerObjects(*context, chart->getTopVirtualState(), chart);
        ADD_FAILURE() << "no exception";
    } catch (const foundation::core::except::Exception& e) {
        EXPECT_EQ(e.GetID(), "UniquenessConstraint");
    }
}

class PassesFromText : public ir_fixture::IrFromText {
protected:
    // The ref of the top virtual state's transition with the label.
    static std::string transitionRef(const Json& top, const std::string& label)
    {
        for (const Json& transition : top.value("transitions", Json::array()))
            if (transition.value("label", "") == label)
                return transition.value("ref", "");
        // No ref equals this text, so a mistyped label fails the comparison and is named in the
        // failure message.
        return "no transition " + label;
    }
};

TEST_F(PassesFromText, RegistrationWalksEveryLevel)
{
    Json chart = dump(R"(chart Top {
        box X { junctions { J; } graphfcn F { atomic C; transitions { C -> C; } } }
        atomic A;
    })")["chart"];
    // Ids: X 3, J 4, F 6, C 7, the transition 8, A 15.
    std::vector<std::string> keys;
    for (const auto& item : chart["objectMap"].items())
        keys.push_back(item.key());
    // The keys come in numeric order; sorted as text, 15 would stand before 3. Key 0 is here too,
    // although registerObjects alone entered no such key for the hand-built chart.
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "3", "4", "6", "7", "8", "15"}));
    // The way down from the top state is box X, then function F, then C.
    Json& c = chart["topVirtualState"]["containers"][0]["containers"][0]["containers"][0];
    EXPECT_EQ(c["ref"], "#7");
    EXPECT_EQ(c["chartLink"], true);
    EXPECT_EQ(c["inPorts"][0]["entryPort"], "#7.entry[0]");
    EXPECT_EQ(c["outPorts"][0]["exitPort"], "#7.exit[0]");
}

TEST_F(PassesFromText, OutgoingTransitionsByExecutionOrderEqualKeysInTheirOrder)
{
    // More transitions than an insertion sort handles alone, with many equal
    // keys arriving in falling order.
    std::string text = "chart Top { atomic A; atomic B; transitions {";
    std::vector<std::pair<unsigned, std::string>> expected;
    for (unsigned i = 0; i < 40; ++i) {
        // Gives 0, 3, 2, 1, 0, 3 and so on, ten transitions for each key. The expected list
        // therefore begins with t0, t4, t8 and ends with t37.
        const unsigned order = (40 - i) % 4;
        text += " A -> B \"t" + std::to_string(i) + "\" { executionOrder: " + std::to_string(order) + "; }";
        expected.emplace_back(order, "t" + std::to_string(i));
    }
    text += " } }";
    // The standard stable sort is the model: transitions with equal keys keep the order in which
    // the text lists them.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    Json top = topState(text);
    std::vector<std::string> refs;
    for (const auto& [order, label] : expected)
        refs.push_back(transitionRef(top, label));
    // A plain A -> B leaves by A's default out port, which is at index 0.
    EXPECT_EQ(top["containers"][0]["outPorts"][0]["outTransitions"], Json(refs));
}

TEST_F(PassesFromText, EntryDuringJunctionAndNamedOutPortsAreSorted)
{
    // In each pair the higher order is written first, so plain document order would give the wrong
    // answer. o1 has no executionOrder and has to come before the 9 of o2.
    Json top = topState(R"(chart Top { atomic A; atomic B; junctions { J; } transitions {
        :entry -> A "e2" { executionOrder: 2; }
        :entry -> B "e1" { executionOrder: 1; }
        A:during -> B "d2" { executionOrder: 2; }
        A:during -> B "d1" { executionOrder: 1; }
        @J -> A "j2" { executionOrder: 2; }
        @J -> B "j1" { executionOrder: 1; }
        A:out:p -> B "p2" { executionOrder: 2; }
        A:out:p -> B "p1" { executionOrder: 1; }
        A -> B "o2" { executionOrder: 9; }
        A -> B "o1";
    } })");
    Json& a = top["containers"][0];
    // A's named port p is at index 1, behind the default out port at index 0, which carries the o
    // pair.
    const std::vector<std::pair<Json, std::string>> ports = {{top["entryPorts"][0], "e"},
                                                             {a["duringPort"], "d"},
                                                             {top["junctions"][0]["outPort"], "j"},
                                                             {a["outPorts"][1], "p"},
                                                             {a["outPorts"][0], "o"}};
    for (auto [port, prefix] : ports) {
        const Json expected = {transitionRef(top, prefix + "1"), transitionRef(top, prefix + "2")};
        EXPECT_EQ(port["outTransitions"], expected) << port["ref"];
    }
}

} // namespace
