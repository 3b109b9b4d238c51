#include "ir_fixture.hpp"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <string>
#include <vector>

namespace {

using namespace ir_fixture;

class ParseChartTest : public IrFromText {};

TEST_F(ParseChartTest, SmallestChart)
{
    const Json context = dump("chart A;");
    EXPECT_EQ(context["class"], "Context");
    EXPECT_EQ(context["topVirtualBox"], (Json{{"class", "Box"}, {"ref", "box"}, {"chartLink", false}}));
    EXPECT_EQ(context["diagSettings"], (Json{{"unreachableStates", 0}, {"unusedData", 0},
                                             {"conflictingTransitions", 0}, {"undirectedEventBroadcasts", 0}}));
    EXPECT_EQ(context["isInLibrary"], false);
    const Json& top = context["chart"]["topVirtualState"];
    EXPECT_EQ(top["class"], "ExclusiveState");
    EXPECT_EQ(top["zkid"], 0);
    EXPECT_EQ(top["name"], "A");
    for (const char* collection : {"inPorts", "outPorts", "exitPorts", "entryPorts"})
        EXPECT_EQ(top[collection].size(), 1u) << collection;
    EXPECT_EQ(top["duringPort"]["class"], "ContainerDuringPort");
    EXPECT_EQ(top["reentryPort"]["class"], "ContainerReentryPort");
    for (const char* none : {"symbols", "containers", "junctions", "transitions", "history", "executionOrder"})
        EXPECT_FALSE(top.contains(none)) << none;
}

TEST_F(ParseChartTest, TextThatDoesNotParseCreatesNothing)
{
    const auto before = model.getElementCount();
    for (const std::string text : {"", "x chart A;", "chart Top { }"}) {
        testing::internal::CaptureStderr();
        try {
            build(text);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const boost::bad_optional_access& e) {
            EXPECT_STREQ(e.what(), "Attempted to access the value of an uninitialized optional object.");
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(model.getElementCount(), before) << text;
    }
}

TEST_F(ParseChartTest, FailuresReachTheCallerByType)
{
    EXPECT_THROW(build("chart A; /* open"), boost::spirit::qi::expectation_failure<std::string::const_iterator>);
    EXPECT_THROW(build("chart A { properties { isKroBased: true; } }"), boost::bad_lexical_cast);
    std::string deep = "chart S0 {";
    for (int i = 1; i <= 300; ++i)
        deep += " S" + std::to_string(i) + " {";
    EXPECT_THROW(build(deep), TK::il::NestingTooDeep);
    EXPECT_EQ(model.getElementCount(), 0u);
}

TEST_F(ParseChartTest, SameTextSameZkIds)
{
    const std::string text = "chart Top { atomic A; exclusive B { atomic C; } }";
    EXPECT_EQ(dump(text), dump(text));
    const Json top = topState(text);
    EXPECT_EQ(top["containers"][0]["zkid"], 3);
    EXPECT_EQ(top["containers"][1]["zkid"], 4);
    EXPECT_EQ(top["containers"][1]["containers"][0]["zkid"], 5);
}

TEST_F(ParseChartTest, RootTypeChoosesTheTopVirtualState)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"parallel", "ParallelState"}, {"exclusive", "ExclusiveState"}, {"atomic", "ExclusiveState"},
        {"atomicbox", "ExclusiveState"}, {"box", "ExclusiveState"}, {"graphfcn", "ExclusiveState"},
        {"truthtablefcn", "ExclusiveState"}, {"brindorstate", "ExclusiveState"},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(topState("chart " + word + " Top;")["class"], expected) << word;
}

TEST_F(ParseChartTest, ChartFlagsFromTheRootsFirstPropertyBlock)
{
    const Json none = dump("chart A;")["chart"];
    for (const char* flag : {"isKroBased", "isPlantModel", "hasExportedStateConfig", "hasDataTypeOverride"})
        EXPECT_EQ(none[flag], false) << flag;
    EXPECT_EQ(none["zkIdHighWaterMark"], 0);
    EXPECT_EQ(none["timeResolution"], 0.0);
    EXPECT_EQ(none["coder"], nullptr);

    const Json chart = dump(R"(chart A {
        properties { isKroBased: 01; isKroBased: 0; hasStateConfig: "+1"; zkIdHighWaterMark: 42;
                     timeResolution: 0.001; isPlantModel: 1; hasCorvixActionLanguage: 1;
                     actionLanguage: 1; number: 7; description: "top state"; }
        properties { isDesChart: 1; }
    })")["chart"];
    EXPECT_EQ(chart["isKroBased"], true);
    EXPECT_EQ(chart["isDesChart"], false);
    EXPECT_EQ(chart["hasExportedStateConfig"], true);
    EXPECT_EQ(chart["zkIdHighWaterMark"], 42);
    EXPECT_EQ(chart["timeResolution"], 0.001);
    EXPECT_EQ(chart["isPlantModel"], true);
    const Json& top = chart["topVirtualState"];
    EXPECT_EQ(top["number"], 7);
    EXPECT_EQ(top["actionLanguage"], 1);
    EXPECT_EQ(top["description"], "top state");
    EXPECT_EQ(topState("chart A { properties { actionLanguage: 1; } }")["actionLanguage"], 0);
}

TEST_F(ParseChartTest, ChartKeysAreSetInTheirOrder)
{
    const Json chart = dump("chart A;")["chart"];
    std::vector<std::string> keys;
    for (const auto& item : chart.items())
        keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "class", "ref", "isKroBased", "isDesChart", "isTeskel", "isVariableSizingOn", "isTruthTableChart",
        "isMooreBased", "isReactiveTestingTable", "isAtomicSubchart", "isStateEventTable",
        "isStateTransitionTable", "isRequirementsTable", "hasExecuteAtInit", "hasInitOutputsOnWakeup",
        "isUpdateMethodContinuous", "hasSaturationOnIntegerOverflow", "hasImplicitCasting",
        "supportsSymbolicDimensions", "generatePreprocessorConditionals", "coder", "zkIdHighWaterMark",
        "hasExportedStateConfig", "topVirtualState", "hasDataTypeOverride", "timeResolution",
        "hasOptimizeAbsTimeLogic", "isPlantModel"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + expected.size()), expected);
}

TEST_F(ParseChartTest, LateChartKeysFailOnlyAfterTheContent)
{
    // A bad content property wins over a bad key of the last four...
    EXPECT_THROW(build("chart A { properties { timeResolution: x; } B { properties { actionLanguage: 2; } } }"),
                 boost::bad_lexical_cast);
    // ...and a bad early key fails before any content is read.
    try {
        build(R"(chart A { properties { zkIdHighWaterMark: "-"; } })");
        ADD_FAILURE();
    } catch (const boost::bad_lexical_cast& e) {
        EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
    }
}

} // namespace
