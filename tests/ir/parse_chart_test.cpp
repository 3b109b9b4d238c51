/*
 * Checks parseChart from the text to the finished context: what the smallest chart contains, which
 * exception each kind of bad input raises, how ids are given, and how the root's properties become
 * fields of the chart and its top state. The order in which those properties are converted can't
 * be seen from outside, so two tests derive it from failures. They give keys the value x, which
 * converts to none of the types, and look at which conversion is reported and what was printed
 * before it. Both rely on the table chartKeysInReadingOrder.
 */
#include "ir_fixture.hpp"

#include <boost/core/demangle.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace ir_fixture;

class ParseChartTest : public IrFromText {
protected:
    // What parseChart reports for text: the target type of the conversion
    // that failed.
    std::string failedConversion(const std::string& text)
    {
        // The order of the handlers matters, since bad_lexical_cast is itself a std::exception.
        // The results of the other two paths are no type names, so a test that expects a type
        // fails with a readable text.
        try {
            build(text);
        } catch (const boost::bad_lexical_cast& e) {
            return boost::core::demangle(e.target_type().name());
        } catch (const std::exception& e) {
            return std::string("not a conversion: ") + e.what();
        }
        return "nothing failed";
    }
};

// The keys of the root state that the chart and its top state convert, in the
// order they are read. The content of the chart is built in between, where
// readAfterTheContent turns true.
struct ChartKey {
    const char* name;
    // The type the value is converted to, as bad_lexical_cast reports it. A typeid object lives
    // until the program ends, so the pointer stays valid.
    const std::type_info* conversion;
    bool readAfterTheContent;
};

const std::type_info* const boolean = &typeid(bool);
const std::type_info* const unsigned32 = &typeid(std::uint32_t);
const std::type_info* const real = &typeid(double);

// The position of a row is part of the test data: a key is expected to be read before those below
// it. The last column turns true once and stays so, which splits the keys into those read before
// the content and those read after it.
const ChartKey chartKeysInReadingOrder[] = {
    {"isKroBased", boolean, false},
    {"isDesChart", boolean, false},
    {"isTeskel", boolean, false},
    {"isVariableSizingOn", boolean, false},
    {"isTruthTableChart", boolean, false},
    {"isMooreBased", boolean, false},
    {"isReactiveTestingTable", boolean, false},
    {"isAtomicSubchart", boolean, false},
    {"isStateEventTable", boolean, false},
    {"isStateTransitionTable", boolean, false},
    {"isRequirementsTable", boolean, false},
    {"hasExecuteAtInit", boolean, false},
    {"hasInitOutputsOnWakeup", boolean, false},
    {"isUpdateMethodContinuous", boolean, false},
    {"hasSaturationOnIntegerOverflow", boolean, false},
    {"hasImplicitCasting", boolean, false},
    {"supportsSymbolicDimensions", boolean, false},
    {"generatePreprocessorConditionals", boolean, false},
    {"zkIdHighWaterMark", unsigned32, false},
    {"hasStateConfig", boolean, false},
    {"number", unsigned32, false},
    {"hasCorvixActionLanguage", boolean, false},
    {"hasDataTypeOverride", boolean, true},
    {"timeResolution", real, true},
    {"hasOptimizeAbsTimeLogic", boolean, true},
    {"isPlantModel", boolean, true},
};

// Uses the same demangling as failedConversion, so the two strings can be compared on any
// compiler.
std::string nameOf(const std::type_info* type)
{
    return boost::core::demangle(type->name());
}

TEST_F(ParseChartTest, SmallestChart)
{
    const Json context = dump("chart A;");
    EXPECT_EQ(context["class"], "Context");
    // Whole objects are compared, so an extra key would fail here as well as a wrong value.
    EXPECT_EQ(context["topVirtualBox"], (Json{{"class", "Box"}, {"ref", "box"}, {"chartLink", false}}));
    EXPECT_EQ(context["diagSettings"], (Json{{"unreachableStates", 0}, {"unusedData", 0},
                                             {"conflictingTransitions", 0}, {"undirectedEventBroadcasts", 0}}));
    EXPECT_EQ(context["isInLibrary"], false);
    const Json& top = context["chart"]["topVirtualState"];
    EXPECT_EQ(top["class"], "ExclusiveState");
    // The top state shows 0, although the root takes a number of its own: the first state inside
    // it gets 3.
    EXPECT_EQ(top["zkid"], 0);
    EXPECT_EQ(top["name"], "A");
    for (const char* collection : {"inPorts", "outPorts", "exitPorts", "entryPorts"})
        EXPECT_EQ(top[collection].size(), 1u) << collection;
    EXPECT_EQ(top["duringPort"]["class"], "ContainerDuringPort");
    EXPECT_EQ(top["reentryPort"]["class"], "ContainerReentryPort");
    // Empty collections are left out of the dump, not listed as empty.
    for (const char* none : {"symbols", "containers", "junctions", "transitions", "history", "executionOrder"})
        EXPECT_FALSE(top.contains(none)) << none;
}

TEST_F(ParseChartTest, TextThatDoesNotParseCreatesNothing)
{
    const auto before = model.getElementCount();
    // An empty text, a word ahead of the chart and a chart with empty braces all fail to parse
    // without a parser exception; the error comes from reading the empty result.
    for (const std::string text : {"", "x chart A;", "chart Top { }"}) {
        // Keeps the parser's messages out of the test output. Each capture must be ended before
        // the next one starts, which is why it is fetched after the try block for both outcomes.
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
    // None of the 301 braces is closed, so the nesting limit has to stop the parser before it
    // could miss them at the end of the text.
    std::string deep = "chart S0 {";
    for (int i = 1; i <= 300; ++i)
        deep += " S" + std::to_string(i) + " {";
    EXPECT_THROW(build(deep), TK::il::NestingTooDeep);
    // The three failures above share one model, and none may leave an element in it.
    EXPECT_EQ(model.getElementCount(), 0u);
}

TEST_F(ParseChartTest, SameTextSameZkIds)
{
    const std::string text = "chart Top { atomic A; exclusive B { atomic C; } }";
    // Both charts are built in the same model, so equal dumps mean that the ids start again with
    // each parse.
    EXPECT_EQ(dump(text), dump(text));
    const Json top = topState(text);
    // The chart is 1 and the root 2; A, B and C follow as 3, 4 and 5.
    EXPECT_EQ(top["containers"][0]["zkid"], 3);
    EXPECT_EQ(top["containers"][1]["zkid"], 4);
    EXPECT_EQ(top["containers"][1]["containers"][0]["zkid"], 5);
}

TEST_F(ParseChartTest, RootTypeChoosesTheTopVirtualState)
{
    // Of these words only parallel changes the class; the others, even those for boxes and
    // functions, give an exclusive top state.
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

    // The first isKroBased wins, and 01 converts to true despite its leading zero. hasStateConfig
    // appears in the dump as hasExportedStateConfig.
    const Json chart = dump(R"(chart A {
        properties { isKroBased: 01; isKroBased: 0; hasStateConfig: "+1"; zkIdHighWaterMark: 42;
                     timeResolution: 0.001; isPlantModel: 1; hasCorvixActionLanguage: 1;
                     actionLanguage: 1; number: 7; description: "top state"; }
        properties { isDesChart: 1; }
    })")["chart"];
    EXPECT_EQ(chart["isKroBased"], true);
    // isDesChart is set in the second property block, which is not read.
    EXPECT_EQ(chart["isDesChart"], false);
    EXPECT_EQ(chart["hasExportedStateConfig"], true);
    EXPECT_EQ(chart["zkIdHighWaterMark"], 42);
    EXPECT_EQ(chart["timeResolution"], 0.001);
    EXPECT_EQ(chart["isPlantModel"], true);
    const Json& top = chart["topVirtualState"];
    EXPECT_EQ(top["number"], 7);
    EXPECT_EQ(top["actionLanguage"], 1);
    EXPECT_EQ(top["description"], "top state");
    // The same actionLanguage gave 1 above; without hasCorvixActionLanguage it is ignored and
    // stays 0.
    EXPECT_EQ(topState("chart A { properties { actionLanguage: 1; } }")["actionLanguage"], 0);
}

// The dump lists only the fields that were set: an absent key still sets its
// field, to the default.
TEST_F(ParseChartTest, AbsentChartKeysStillSetEveryChartField)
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
    // The smaller size is taken because resize would otherwise fill a list that is too short with
    // empty strings.
    keys.resize(std::min(keys.size(), expected.size())); // the dump's own extras follow
    EXPECT_EQ(keys, expected);
}

// The first failure read is the one reported. Keys of one conversion fail
// alike, so only keys of two conversions tell their order; the later key
// stands first in the text, so the order of the text cannot give the answer.
TEST_F(ParseChartTest, ChartKeysAreReadInTheirOrder)
{
    const auto& keys = chartKeysInReadingOrder;
    for (auto first = std::begin(keys); first != std::end(keys); ++first) {
        for (auto later = first + 1; later != std::end(keys); ++later) {
            // Two keys with the same target type would give the same answer in either order, so
            // the pair proves nothing.
            if (*first->conversion == *later->conversion)
                continue;
            SCOPED_TRACE(std::string(first->name) + " before " + later->name);
            // For zkIdHighWaterMark and hasStateConfig the text is "hasStateConfig: x;
            // zkIdHighWaterMark: x;". The expected report is the unsigned type; bool would mean
            // that the keys were read in the order of the text.
            EXPECT_EQ(failedConversion("chart A { properties { " + std::string(later->name) + ": x; " +
                                       first->name + ": x; } }"),
                      nameOf(first->conversion));
        }
    }
}

// A value text that does not parse is no error, but it prints its diagnostic
// while the content is built: whether it is printed shows whether a failing
// key was read before the content or after it.
TEST_F(ParseChartTest, LateChartKeysFailOnlyAfterTheContent)
{
    const std::string content = R"(locals { data v { value: "int8 x"; } })";
    testing::internal::CaptureStderr();
    build("chart A { " + content + " }");
    const std::string contentDiagnostics = testing::internal::GetCapturedStderr();
    // If the content printed nothing, early and late keys would look alike and the loop below
    // could not tell them apart.
    ASSERT_NE(contentDiagnostics, "");
    for (const ChartKey& key : chartKeysInReadingOrder) {
        SCOPED_TRACE(key.name);
        testing::internal::CaptureStderr();
        const std::string failed =
            failedConversion("chart A { properties { " + std::string(key.name) + ": x; } " + content + " }");
        // A late key must leave the full output of the content, an early one nothing at all.
        // failedConversion catches the exception, so the capture is ended for each key.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), key.readAfterTheContent ? contentDiagnostics : "");
        EXPECT_EQ(failed, nameOf(key.conversion));
    }
    try {
        // A sign without digits is not a number, though "-1" would convert.
        build(R"(chart A { properties { zkIdHighWaterMark: "-"; } })");
        ADD_FAILURE();
    } catch (const boost::bad_lexical_cast& e) {
        EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
    }
}

} // namespace
