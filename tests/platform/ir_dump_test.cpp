/*
 * Builds small object trees with the library's builders, dumps them as JSON and compares the
 * result with a stored file, a reparsed copy or expected values. Builders are filled and moved
 * into their parents, one create call makes the objects, and links follow, since a link needs both
 * ends to exist. buildContext makes the large tree used by the first two tests; the others build
 * just what they look at. Expected refs depend on zkids and on the order in which children are
 * added, so a change to either changes the text.
 */
#include "ir_support.hpp"

#include <qx/array.hpp>
#include <tk/ir/dump.hpp>

#include <boost/uuid/nil_generator.hpp>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace ir_test {
namespace {

// Binary mode keeps the bytes as stored, so the text can be compared exactly. A path that cannot
// be opened gives an empty string, which makes the caller's comparison fail rather than stop the
// run.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DumpTest : public IrTest {
protected:
    // A chart as the library builds one: a top state holding a data symbol
    // with its variable, an event, a child state, a junction and two
    // transitions, then the links that the passes give after the creation.
    Context buildContext()
    {
        // Zkids in use are 0 for the top, 3 for the child, 4 and 5 for the symbols, 6 for the
        // junction, 7 and 9 for the transitions and 8 for the port made after creation. Refs are
        // built from them, so a new object needs a number not yet taken.
        auto top = make<ExclusiveState::Builder>();
        top->doSetZkid(0);
        top->doSetNumber(0);
        top->doSetName(u"top");
        top->doSetActionLanguage(ActionLanguage(1));
        top->doSetHasDbObject(true);
        top->doSetDescription(u"caf\u00E9");
        top->addInPorts(make<ContainerInPort::Builder>());
        top->addOutPorts(make<ContainerOutPort::Builder>());
        top->addExitPorts(make<ContainerExitPort::Builder>());
        top->addEntryPorts(make<ContainerEntryPort::Builder>());
        top->setDuringPort(make<ContainerDuringPort::Builder>());
        top->setReentryPort(make<ContainerReentryPort::Builder>());

        auto variable = make<Variable::Builder>();
        variable->doSetRangeMinimumAsDefined(minimum.get());
        variable->doSetRangeMaximumAsDefined(nullptr);
        variable->doSetInitialValueText(u"1.5");
        variable->doSetDataType(DataType(10));
        DataBounds bounds;
        bounds.setMin(-std::numeric_limits<double>::infinity());
        bounds.setMax(std::numeric_limits<double>::infinity());
        variable->doSetUserDefinedBounds(bounds);
        variable->doSetIsFixedPointType(true);
        variable->doSetInitValueFixptProps(FixPtProps{true, 16, 0.5, 1.0, -3, 0, false});
        auto data = make<Data::Builder>();
        data->doSetZkid(4);
        data->doSetName(u"d");
        data->doSetVariable(std::move(variable));
        data->doSetScope(DataScope(1));
        data->doSetHasDbObject(true);
        top->addSymbols(std::move(data));
        auto event = make<Event::Builder>();
        event->doSetZkid(5);
        event->doSetName(u"go");
        event->doSetScope(EventScope(2));
        event->doSetEnumString(u"event_go");
        event->doSetTrigger(EventTrigger(2));
        top->addSymbols(std::move(event));

        auto child = makeContainer<AtomicSubchart::Builder>(3);
        child->doSetName(u"A");
        child->doSetExecutionOrder(0);
        top->addContainers(std::move(child));
        auto junction = makeJunction(6);
        junction->doSetHistory(false);
        top->addJunctions(std::move(junction));
        // Transition 7 is added first with execution order 1, and 9 second with order 0, so list
        // position and execution order disagree. The lookups below go by position: [0] is 7 and
        // [1] is 9.
        auto transition = makeTransition(7, 1);
        transition->doSetLabel(u"[c]");
        transition->doSetHasCondition(true);
        transition->doSetConditionString(u"c");
        top->addTransitions(std::move(transition));
        top->addTransitions(makeTransition(9));

        auto chart = make<Chart::Builder>();
        chart->doSetIsKroBased(true);
        chart->doSetCoder(nullptr);
        chart->doSetZkIdHighWaterMark(42);
        chart->doSetTopVirtualState(std::move(top));
        chart->doSetTimeResolution(0.001);
        auto builder = make<Context::Builder>();
        builder->doSetTopVirtualBox(make<Box::Builder>());
        builder->doSetDiagSettings(DiagnosticSettings{});
        builder->doSetIsInLibrary(false);
        builder->doSetChart(std::move(chart));
        const Context context = qm::zero::create<Context>(*builder);

        const Chart created = context->getChart();
        const State state = created->getTopVirtualState();
        // Taken by reference: inserting into a copy would leave the chart's own map untouched.
        auto& map = created->getObjectMapMutable();
        state->setChart(created);
        map.insert(state, qm::zero::ReportCollision);
        const Container a = state->getContainers()[0];
        // The Object wrappers give the list one element type. The event and transition 9 are not
        // in it, so they get no chart link or map entry here and the dump meets both kinds of
        // object.
        for (const Object& object : {Object(a), Object(state->getJunctions()[0]), Object(state->getSymbols()[0]),
                                    Object(state->getTransitions()[0])}) {
            object->setChart(created);
            map.insert(object, qm::zero::ReportCollision);
        }
        a->getDefaultInPort()->setEntryPort(a->getDefaultEntryPort());
        a->getDefaultOutPort()->setExitPort(a->getDefaultExitPort());
        const Variable v = Symbol(state->getSymbols()[0])->getVariable();
        // The variable points to itself, so a dump that wrote link targets out in full would never
        // finish.
        v->setUniqueInitParam(v);

        auto named = make<ContainerInPort::Builder>();
        named->doSetZkid(8);
        named->doSetLabel(u"q");
        named->doSetHasDbObject(true);
        // Port 8 is created on its own after the tree, so its parent and chart links are set by
        // hand before transition 7 takes it as destination.
        const ContainerInPort q = named->createContainerInPort(false, boost::uuids::nil_uuid());
        q->setParent(a);
        q->setChart(created);

        const Junction j(state->getJunctions()[0]);
        const Transition t7 = state->getTransitions()[0];
        const Transition t9 = state->getTransitions()[1];
        t7->setDstPort(q);
        t7->setSrcPort(j->getOutPort());
        // An empty handle: transition 9 has a source but no destination.
        t9->setDstPort(InPort());
        t9->setSrcPort(state->getDefaultEntryPort());
        return context;
    }

    // A 1 by 1 double array holding 0.
    static constexpr std::uint64_t oneByOne[] = {1, 1};
    // Owned by the fixture, since the builder is handed only the raw pointer: the array stays
    // alive until the test ends, well after buildContext has returned.
    std::unique_ptr<qxArray_tag, matrix::detail::qxDestroy_deleter> minimum =
        matrix::detail::do_create_numeric(oneByOne, qxDOUBLE_CLASS, qxREAL);
};

TEST_F(DumpTest, ContextMatchesTheExpectedJson)
{
    const std::string expected = readFile(VKTK_IL_TEST_DATA "/platform/ir_dump_context.json");
    const std::string actual = toJsonText(buildContext()) + "\n";
    EXPECT_EQ(actual, expected);
}

TEST_F(DumpTest, NoKeyRepeatsInAnObject)
{
    // A reader keeps one member per key: a key written twice would not read
    // back to the same text.
    const std::string text = toJsonText(buildContext());
    // Equality also needs the same member order, number spelling and two-blank indent in both
    // texts, so a change to one of these in the dump shows here too.
    EXPECT_EQ(Json::parse(text).dump(2), text);
}

TEST_F(DumpTest, ValuesAndRefsOfTheirOwnKinds)
{
    auto chart = make<Chart::Builder>();
    chart->doSetTimeResolution(std::numeric_limits<double>::quiet_NaN());
    auto top = make<Box::Builder>();
    // The surrogate pair must come out as one four-byte character and the lone 0xD800 as U+FFFD.
    // The lone unit is appended as a number because a universal character name may not stand for a
    // surrogate.
    top->doSetName(std::u16string(u"\U0001F600") + char16_t(0xD800) + u"!");
    top->doSetExecutionOrder(4);
    top->doAddJunctions(make<Junction::Builder>()); // no zkId: named by its place
    // Without a zkid, a ref is a path from the object being dumped: "chart" for the root, then the
    // property name. The Box is dumped below as a root of its own, so its paths start with "box".
    chart->doSetTopVirtualState(make<ParallelState::Builder>());
    const Chart created = qm::zero::create<Chart>(*chart);
    const Json chartJson = toJson(created);
    EXPECT_EQ(chartJson["ref"], "chart");
    EXPECT_EQ(chartJson["timeResolution"], "nan");
    EXPECT_EQ(chartJson["topVirtualState"]["ref"], "chart.topVirtualState");
    EXPECT_EQ(chartJson["objectMap"], Json::object());
    // Never set on the builder, so left out rather than written as null.
    EXPECT_FALSE(chartJson.contains("coder"));

    const Box box = qm::zero::create<Box>(*top);
    const Json boxJson = toJson(box);
    EXPECT_EQ(boxJson["ref"], "box");
    EXPECT_EQ(boxJson["name"], "\xF0\x9F\x98\x80\xEF\xBF\xBD!");
    EXPECT_EQ(boxJson["executionOrder"], 4);
    EXPECT_EQ(boxJson["junctions"][0]["ref"], "box.junctions[0]");
    EXPECT_EQ(boxJson["chartLink"], false);
    EXPECT_FALSE(boxJson.contains("inPorts"));
}

TEST_F(DumpTest, LinksNameTheirTargetsByPlaceInLargeTrees)
{
    // Enough ports that the refs no longer fit where the dump starts keeping them.
    constexpr int ports = 3000;
    auto box = make<Box::Builder>();
    for (int i = 0; i < ports; ++i) {
        box->doAddInPorts(make<ContainerInPort::Builder>());
        box->doAddEntryPorts(make<ContainerEntryPort::Builder>());
    }
    const Box created = qm::zero::create<Box>(*box);
    // Links run in reverse, in[0] to entry[2999] and in[2999] to entry[0], so a ref that merely
    // repeats the port's own index is caught.
    for (int i = 0; i < ports; ++i)
        ContainerInPort(created->getInPorts()[i])->setEntryPort(created->getEntryPorts()[ports - 1 - i]);
    const Json json = toJson(created);
    for (int i = 0; i < ports; ++i) {
        ASSERT_EQ(json["inPorts"][i]["ref"], "box.in[" + std::to_string(i) + "]");
        ASSERT_EQ(json["inPorts"][i]["entryPort"], "box.entry[" + std::to_string(ports - 1 - i) + "]");
    }
}

TEST_F(DumpTest, AnObjectInAPlaceIsNamedByItEvenWithAZkid)
{
    // makeContainer already adds one in port, so port 11 lands at index 1. Its ref is "#0.in[1]",
    // built on the state's zkid 0, and not "#11", while the junction goes by its own zkid as
    // "#12".
    auto top = makeContainer<ExclusiveState::Builder>(0);
    auto port = make<ContainerInPort::Builder>();
    port->doSetZkid(11);
    top->doAddInPorts(std::move(port));
    top->doAddJunctions(makeJunction(12));
    auto chart = make<Chart::Builder>();
    chart->doSetTopVirtualState(std::move(top));
    const Chart created = qm::zero::create<Chart>(*chart);
    const State state = created->getTopVirtualState();
    auto& map = created->getObjectMapMutable();
    map.insert(Object(state->getInPorts()[1]), qm::zero::ReportCollision); // after the default port
    map.insert(Object(state->getJunctions()[0]), qm::zero::ReportCollision);
    const Json json = toJson(created);
    EXPECT_EQ(json["topVirtualState"]["inPorts"][1]["ref"], "#0.in[1]");
    std::vector<std::string> mapped;
    for (const auto& entry : json["objectMap"].items())
        mapped.push_back(entry.value());
    EXPECT_EQ(mapped, (std::vector<std::string>{"#0.in[1]", "#12"}));
}

TEST_F(DumpTest, NumericArraysShowTheirClassShapeAndData)
{
    const std::uint64_t shape[] = {2, 3};
    auto array = matrix::detail::do_create_numeric(shape, qxINT8_CLASS, qxREAL);
    auto* bytes = static_cast<std::int8_t*>(qxGetData(array.get()));
    // Fills in -1, 2, 3, 4, 5, 6. The negative first element shows that the bytes are read as
    // signed, where an unsigned read would give 255.
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<std::int8_t>(i == 0 ? -1 : i + 1);
    auto variable = make<Variable::Builder>();
    variable->doSetInitialValueAsDouble(array.get());
    variable->doSetInitialValueAsDefined(nullptr);
    const Variable created = qm::zero::create<Variable>(*variable);
    EXPECT_EQ(toJson(created)["initialValueAsDouble"].dump(),
              R"({"class":8,"rows":2,"columns":3,"data":[-1,2,3,4,5,6]})");
    EXPECT_EQ(toJson(created)["initialValueAsDefined"], Json());

    const double values[] = {1.5, -std::numeric_limits<double>::infinity()};
    EXPECT_EQ(numericArrayJson(6, 1, 2, values).dump(), R"({"class":6,"rows":1,"columns":2,"data":[1.5,"-inf"]})");
    const std::uint64_t big[] = {18446744073709551615ULL};
    EXPECT_EQ(numericArrayJson(15, 1, 1, big)["data"][0], 18446744073709551615ULL);
    // The expected text has no data member at all here, not an empty array.
    EXPECT_EQ(numericArrayJson(99, 0, 0, nullptr).dump(), R"({"class":99,"rows":0,"columns":0})");
}

} // namespace
} // namespace ir_test
