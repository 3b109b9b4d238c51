/*
 * Builds charts from text and checks the JSON of their symbols: fields and their order, scopes,
 * data types, initial values and bounds, fixed-point records and triggers. The fixture's helpers
 * wrap one another, from a property list to a data symbol to a whole chart, so a test states just
 * the part it is about. valueArrayCount also counts what earlier builds stored, so tests read it
 * before a build and compare the difference. Several tests use failing texts to pin down the order
 * in which properties are read.
 */
#include "ir/symbols.hpp"

#include "ir/data_types.hpp"
#include "ir_fixture.hpp"

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <string>
#include <vector>

namespace {

using namespace ir_fixture;

class SymbolsTest : public IrFromText {
protected:
    Json symbols(const std::string& text) { return topState(text)["symbols"]; }

    // The one data symbol of a chart whose root holds `symbol` in a locals scope.
    Json symbol(const std::string& symbol) { return symbols("chart Top { locals { " + symbol + " } }")[0]; }

    // Goes through symbol and symbols, so one call parses and builds a complete chart around the
    // given properties.
    Json variable(const std::string& properties) { return symbol("data x { " + properties + " }")["variable"]; }
};

// The keys come in the order in which they were written, so comparing the result checks the order
// of the fields as well as their presence.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// The class numbers are not those of dataType. In these tests an int16 array has class 10 and a
// double array class 6, while 10 as a dataType means double.
Json array(int classId, int rows, int columns, const Json& data)
{
    return Json{{"class", classId}, {"rows", rows}, {"columns", columns}, {"data", data}};
}

TEST_F(SymbolsTest, DataWithoutProperties)
{
    // Without value, min and max there is nothing to parse, so the count must not move.
    const std::size_t stored = TK::il::valueArrayCount();
    const Json data = symbol("data x;");
    EXPECT_EQ(TK::il::valueArrayCount(), stored);
    EXPECT_EQ(keysOf(data),
              (std::vector<std::string>{"class", "ref", "zkid", "number", "description", "hasDbObject", "name",
                                        "variable", "scope", "isTunable", "isModelOutput", "saveToWorkspace",
                                        "isMappedToSubchart", "isMappedToActionSubsysOutput", "hasOutputState",
                                        "isParentedByActionState", "isIncludedInStateConfig", "chartLink"}));
    EXPECT_EQ(data["class"], "Data");
    EXPECT_EQ(data["zkid"], 3); // after the chart and the root state
    EXPECT_EQ(data["number"], 0);
    EXPECT_EQ(data["description"], "");
    EXPECT_EQ(data["hasDbObject"], true);
    EXPECT_EQ(data["name"], "x");
    EXPECT_EQ(data["scope"], 1);
    for (const char* flag : {"isTunable", "isModelOutput", "saveToWorkspace", "isMappedToSubchart",
                             "isMappedToActionSubsysOutput", "hasOutputState", "isParentedByActionState",
                             "isIncludedInStateConfig"})
        EXPECT_EQ(data[flag], false) << flag;

    const Json& v = data["variable"];
    EXPECT_EQ(v["class"], "Variable");
    for (const char* array : {"rangeMinimumAsDefined", "rangeMaximumAsDefined", "initialValueAsDefined",
                              "initialValueAsDouble"})
        EXPECT_EQ(v[array], nullptr) << array;
    EXPECT_EQ(v["initialValueText"], "");
    // The two flags differ here: the empty text sets isInitialValueFieldEmpty, while this one
    // stays false.
    EXPECT_EQ(v["isCompiledInitialValueEmpty"], false);
    EXPECT_EQ(v["isInitialValueFieldEmpty"], true);
    EXPECT_EQ(v["isInitFromWorkspace"], false);
    EXPECT_EQ(v["paramIndexForInitFromWorkspace"], 0);
    EXPECT_EQ(v["isComplex"], false);
    // A missing type counts as double, which is 10.
    EXPECT_EQ(v["dataType"], 10);
    EXPECT_EQ(v["isInitValScalar"], false);
    EXPECT_EQ(v["isStringType"], false);
    // Bounds that are not given are infinite, and since JSON has no number for that they are
    // dumped as text.
    EXPECT_EQ(v["userDefinedBounds"], (Json{{"min", "-inf"}, {"max", "inf"}}));
    EXPECT_EQ(v["isFixedPointType"], false);
    EXPECT_EQ(v["isInitValueFixpt"], false);
    // The record is absent as a key, not present with null.
    EXPECT_FALSE(v.contains("initValueFixptProps"));
}

TEST_F(SymbolsTest, DataAndMessagesInDocumentOrderThenEvents)
{
    // The events e and f stand between data and messages in the text, yet have to come last: a, m,
    // b, then e, f. Inner's c must not show up in the root's list.
    const Json all = symbols(R"(chart Top {
        locals { data a; event e; message m; }
        inputs { event f; data b; }
        exclusive Inner { locals { data c; } }
    })");
    std::vector<std::string> names;
    std::vector<std::string> classes;
    for (const auto& s : all) {
        names.push_back(s["name"]);
        classes.push_back(s["class"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "m", "b", "e", "f"}));
    EXPECT_EQ(classes, (std::vector<std::string>{"Data", "Message", "Data", "Event", "Event"}));
    EXPECT_EQ(topState("chart Top { exclusive Inner { locals { data c; } } }")["containers"][0]["symbols"][0]["name"],
              "c");
    // The box around the top virtual state takes over none of its symbols.
    EXPECT_FALSE(dump("chart Top { locals { data a; event e; } }")["topVirtualBox"].contains("symbols"));
}

TEST_F(SymbolsTest, ScopesByScopeWordAndOwner)
{
    // Data has two columns because its scope number also depends on whether the owner is a
    // function; messages and events share one column for both kinds of owner.
    struct Row {
        std::string scope;
        int nonFunction;
        int function;
        int messageAndEvent;
    };
    // Inside a function, data inputs change from 2 to 9 and outputs from 3 to 10, while locals and
    // parameters stay the same. A message or event under parameters gets 3, the same as under
    // outputs.
    const std::vector<Row> rows = {
        {"inputs", 2, 9, 2}, {"locals", 1, 1, 1}, {"outputs", 3, 10, 3}, {"parameters", 11, 11, 3}};
    // The flag says whether the owner counts as a function for data scopes. The word alone does
    // not tell: brindorfcn ends in fcn and is still false.
    const std::vector<std::pair<std::string, bool>> owners = {
        {"atomic", false},    {"atomicbox", false},    {"box", false},        {"exclusive", false},
        {"parallel", false},  {"graphfcn", true},      {"corvixfcn", true},   {"truthtablefcn", true},
        {"brindorfcn", false}, {"brindorstate", false},
    };
    // Ten owners by four scope words give 40 charts, and the trace names the pair that failed.
    for (const auto& [owner, isFunction] : owners) {
        for (const auto& row : rows) {
            SCOPED_TRACE(owner + " " + row.scope);
            const Json all = topState("chart Top { " + owner + " S { " + row.scope +
                                      " { data d; message m; event e; } } }")["containers"][0]["symbols"];
            // Stops the test on a wrong count, because the lines below index up to 2.
            ASSERT_EQ(all.size(), 3u);
            EXPECT_EQ(all[0]["class"], "Data");
            EXPECT_EQ(all[0]["scope"], isFunction ? row.function : row.nonFunction);
            EXPECT_EQ(all[1]["class"], "Message");
            EXPECT_EQ(all[1]["scope"], row.messageAndEvent);
            EXPECT_EQ(all[2]["class"], "Event");
            EXPECT_EQ(all[2]["scope"], row.messageAndEvent);
        }
    }
    // The root's scopes belong to the root, whatever the top virtual state becomes.
    EXPECT_EQ(symbols("chart graphfcn Top { inputs { data d; } }")[0]["scope"], 9);
    // A parallel root is no function, so its outputs stay 3; the graphfcn root above turns inputs
    // into 9.
    EXPECT_EQ(symbols("chart parallel Top { outputs { data d; message m; } }")[0]["scope"], 3);
    EXPECT_EQ(symbols("chart parallel Top { outputs { data d; message m; } }")[1]["scope"], 3);
}

TEST_F(SymbolsTest, NumberDescriptionAndFlags)
{
    // number is given twice and the first one counts, so the result is 7 and not 8.
    const Json data = symbol(R"(data x { number: 7; description: "the x"; number: 8; })");
    EXPECT_EQ(data["number"], 7);
    EXPECT_EQ(data["description"], "the x");
    const Json message = symbol(R"(message m { number: "+3"; description: hello; })");
    EXPECT_EQ(message["class"], "Message");
    EXPECT_EQ(message["number"], 3);
    EXPECT_EQ(message["description"], "hello");
    EXPECT_EQ(message["hasDbObject"], true);
    EXPECT_EQ(message["variable"]["class"], "Variable");

    const std::vector<std::string> flags = {"isTunable",         "isModelOutput",
                                            "saveToWorkspace",   "isMappedToSubchart",
                                            "isMappedToActionSubsysOutput", "hasOutputState",
                                            "isParentedByActionState",      "isIncludedInStateConfig"};
    // Sets one flag at a time and compares all eight, so a property stored in the wrong field
    // fails twice: at the flag that was set and at the one that changed instead.
    for (const auto& set : flags) {
        const Json d = symbol("data x { " + set + ": 1; }");
        for (const auto& flag : flags)
            EXPECT_EQ(d[flag], flag == set) << set << " " << flag;
    }
}

// The node is made alone, outside any chart, so the scope functions have to manage without a link
// to follow.
TEST(SymbolScopeTest, ASymbolWithoutScopeLinkCountsAsLocal)
{
    const TK::il::ast::SymbolNode unlinked;
    EXPECT_EQ(TK::il::dataScopeOf(unlinked), TK::ir::DataScope::Local);
    EXPECT_EQ(TK::il::messageScopeOf(unlinked), TK::ir::MessageScope::Local);
    EXPECT_EQ(TK::il::eventScopeOf(unlinked), TK::ir::EventScope::Local);
}

TEST(DataTypeTest, LongestWordAfterAsciiWhiteSpace)
{
    using TK::ir::DataType;
    // The type word has to be a prefix of the text once leading white space is gone: int32_t gives
    // Int32, and x int8 gives nothing. An empty text is double, but one of blanks alone is
    // Unknown. The byte A0 is not ASCII white space, so it is not skipped.
    const std::vector<std::pair<std::string, DataType>> cases = {
        {"", DataType::Double},           {"boolean", DataType::Boolean},   {"double", DataType::Double},
        {"single", DataType::Single},     {"int8", DataType::Int8},         {"int16", DataType::Int16},
        {"int32", DataType::Int32},       {"int64", DataType::Int64},       {"uint8", DataType::UInt8},
        {"uint16", DataType::UInt16},     {"uint32", DataType::UInt32},     {"uint64", DataType::UInt64},
        {"struct", DataType::Struct},     {"int32_t", DataType::Int32},     {"booleanX", DataType::Boolean},
        {" \t\n\v\f\rint16", DataType::Int16}, {"uint64 x", DataType::UInt64}, {"Int32", DataType::Unknown},
        {"int", DataType::Unknown},       {"uint", DataType::Unknown},      {"   ", DataType::Unknown},
        {"\xA0int8", DataType::Unknown},  {"x int8", DataType::Unknown},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TK::il::dataTypeOf(text), expected) << '"' << text << '"';
}

TEST_F(SymbolsTest, DataTypeReachesTheVariable)
{
    EXPECT_EQ(variable(R"(type: "  uint64";)")["dataType"], 12);
    EXPECT_EQ(variable("type: int64;")["dataType"], 11);
    EXPECT_EQ(variable(R"(type: "";)")["dataType"], 10);
    // The wrong case makes the word unknown, which is stored as 0 and throws nothing.
    EXPECT_EQ(variable("type: Int32;")["dataType"], 0);
    // Messages take their type by the same rules as data.
    EXPECT_EQ(symbol("message m { type: struct; }")["variable"]["dataType"], 13);
}

TEST_F(SymbolsTest, ValueTextsBecomeStoredArrays)
{
    const std::size_t stored = TK::il::valueArrayCount();
    const Json v = variable(R"(value: "int16 [1, 2; 3, 4]"; min: -1; max: 2.5;)");
    // The four arrays are the minimum, the maximum, the value in its own type and the value as
    // double.
    EXPECT_EQ(TK::il::valueArrayCount(), stored + 4);
    // The elements are listed row by row: [1, 2; 3, 4] has two rows and two columns and gives 1,
    // 2, 3, 4.
    EXPECT_EQ(v["initialValueAsDefined"], array(10, 2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(v["initialValueAsDouble"], array(6, 2, 2, {1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(v["initialValueText"], "int16 [1, 2; 3, 4]");
    EXPECT_EQ(v["isInitialValueFieldEmpty"], false);
    EXPECT_EQ(v["rangeMinimumAsDefined"], array(6, 1, 1, {-1.0}));
    EXPECT_EQ(v["rangeMaximumAsDefined"], array(6, 1, 1, {2.5}));
    // The bounds are held a second time as plain doubles, next to the arrays for the range.
    EXPECT_EQ(v["userDefinedBounds"], (Json{{"min", -1.0}, {"max", 2.5}}));

    const Json untyped = variable("value: 1.5;");
    // A number without a type word is double already, so both forms of the value look alike here.
    EXPECT_EQ(untyped["initialValueAsDefined"], array(6, 1, 1, {1.5}));
    EXPECT_EQ(untyped["initialValueAsDouble"], array(6, 1, 1, {1.5}));
    EXPECT_EQ(untyped["rangeMinimumAsDefined"], nullptr);
    EXPECT_EQ(untyped["userDefinedBounds"], (Json{{"min", "-inf"}, {"max", "inf"}}));
}

// Builds the same text twice. The value gives two arrays per build, so four in all show that the
// second build did not reuse those of the first.
TEST_F(SymbolsTest, ArraysOutliveTheirCallAndAreNeverShared)
{
    const std::string text = R"(chart Top { locals { data x { value: "uint8 [7, 8]"; } } })";
    const std::size_t stored = TK::il::valueArrayCount();
    const TK::ir::Context first = build(text);
    // Dumped before the second build and again after it: a difference would mean that the later
    // build had disturbed arrays the first one still refers to.
    const Json before = TK::ir::toJson(first);
    const Json second = dump(text);
    EXPECT_EQ(TK::il::valueArrayCount(), stored + 4);
    EXPECT_EQ(TK::ir::toJson(first), before);
    EXPECT_EQ(second, before);
    EXPECT_EQ(before["chart"]["topVirtualState"]["symbols"][0]["variable"]["initialValueAsDefined"],
              array(9, 1, 2, {7, 8}));
}

TEST_F(SymbolsTest, ValueThatDoesNotParse)
{
    struct Row {
        std::string value;
        std::string diagnostic;
    };
    // The missing element in the first row is reported on stderr. The unknown word x and the rows
    // of unequal length in int8[1;2,3] fail without a message.
    const std::vector<Row> rows = {
        {"[1,]", "Cannot parse input.  Expecting \"]\" here: \",]\"\n"},
        {"x", ""},
        {"int8[1;2,3]", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        const std::size_t stored = TK::il::valueArrayCount();
        // Capturing has to start before the build and ends with GetCapturedStderr, so it is
        // started anew for each row.
        testing::internal::CaptureStderr();
        const Json v = variable("value: \"" + row.value + "\";");
        // The text is parsed twice, once for the value in its own type and once for the value as
        // double, so its message appears twice.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.diagnostic + row.diagnostic);
        EXPECT_EQ(TK::il::valueArrayCount(), stored);
        EXPECT_EQ(v["initialValueAsDefined"], nullptr);
        EXPECT_EQ(v["initialValueAsDouble"], nullptr);
        // The flag follows the text and not the outcome: a value that does not parse is still not
        // an empty field.
        EXPECT_EQ(v["isInitialValueFieldEmpty"], false);
        EXPECT_EQ(v["initialValueText"], row.value);
    }
}

TEST_F(SymbolsTest, DiagnosticsComeMinMaxValueThenTheBoundsFail)
{
    const auto diagnostic = [](const std::string& rest) {
        return "Cannot parse input.  Expecting \"]\" here: \"" + rest + "\"\n";
    };
    testing::internal::CaptureStderr();
    // The properties are written as value, max, min, but the messages come as min, max, value, so
    // the order of reading is fixed. The value is reported once and not twice, because converting
    // the bounds throws before its second parse.
    EXPECT_THROW(variable(R"(value: "[1;]"; max: "[1,,]"; min: "[1,]";)"), boost::bad_lexical_cast);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), diagnostic(",]") + diagnostic(",,]") + diagnostic(";]"));
}

TEST_F(SymbolsTest, FixedPointRecord)
{
    // zzz and x are no numbers, so this also shows that bias and exponent are not converted unless
    // both fixed-point flags are set.
    const Json none = variable("isFixedPointType: 1; bias: zzz; exponent: x;");
    EXPECT_EQ(none["isFixedPointType"], true);
    EXPECT_EQ(none["isInitValueFixpt"], false);
    EXPECT_FALSE(none.contains("initValueFixptProps"));
    // The other flag alone is not enough either, and slope is left unread.
    EXPECT_FALSE(variable("isInitValueFixPt: 1; slope: zzz;").contains("initValueFixptProps"));

    // The property is spelled isInitValueFixPt, while the dumped key ends in Fixpt. With both
    // flags set and nothing else given, the slope is 1 and the other numbers are 0.
    const Json defaults = variable("isFixedPointType: 1; isInitValueFixPt: 1;");
    EXPECT_EQ(defaults["isInitValueFixpt"], true);
    EXPECT_EQ(defaults["initValueFixptProps"],
              (Json{{"isSigned", false}, {"wordLength", 0}, {"bias", 0.0}, {"slope", 1.0}, {"exponent", 0},
                    {"reserved", 0}, {"isScaledDouble", false}}));

    // The exponent is the lowest 32-bit signed value, so it has to pass through a signed
    // conversion unharmed.
    const Json given = variable(R"(isFixedPointType: 1; isInitValueFixPt: 1; isSigned: 1; wordLength: 16;
        bias: 0.5; slope: "1e-3"; exponent: -2147483648; isScaledDouble: 1;)");
    EXPECT_EQ(given["initValueFixptProps"],
              (Json{{"isSigned", true}, {"wordLength", 16}, {"bias", 0.5}, {"slope", 1e-3},
                    {"exponent", -2147483648LL}, {"reserved", 0}, {"isScaledDouble", true}}));
}

TEST_F(SymbolsTest, EventFields)
{
    // An event's own description is dropped: the dump holds a fixed text in its place. Its number
    // and name are kept.
    const Json e = symbol(R"(event go { number: 4; description: "ignored"; })");
    EXPECT_EQ(keysOf(e), (std::vector<std::string>{"class", "ref", "zkid", "number", "description", "hasDbObject",
                                                   "name", "scope", "enumString", "trigger", "chartLink"}));
    EXPECT_EQ(e["class"], "Event");
    EXPECT_EQ(e["number"], 4);
    EXPECT_EQ(e["name"], "go");
    EXPECT_EQ(e["description"], "TK::il::EventAdapter: No event description");
    // The enum string is event_ followed by the name.
    EXPECT_EQ(e["enumString"], "event_go");
    EXPECT_EQ(e["hasDbObject"], true);
    EXPECT_EQ(e["scope"], 1);
    EXPECT_EQ(e["trigger"], 1);

    // A trigger word has to match as a whole, with the same case and no blanks: risingx and Rising
    // both fall back to 1, the number for either. This is stricter than data types, where a prefix
    // is enough.
    const std::vector<std::pair<std::string, int>> triggers = {
        {"either", 1}, {"rising", 2},       {"falling", 3}, {"fcncall", 4},    {"Rising", 1},
        {"\"\"", 1},   {"\"rising \"", 1}, {"risingx", 1}, {"\" rising\"", 1}, {"fcn", 1},
    };
    for (const auto& [text, expected] : triggers)
        EXPECT_EQ(symbol("event go { trigger: " + text + "; }")["trigger"], expected) << text;
}

// Each failing text throws at its own step: the arrays of the steps before
// are already stored, none after.
TEST_F(SymbolsTest, RejectedTextsStopAtTheirStep)
{
    // storedBefore is the number of arrays that the build adds before it throws.
    struct Row {
        std::string symbol;
        std::size_t storedBefore;
    };
    const std::string values = R"(min: 1; max: 2; value: 3;)";
    // The counts trace the steps: number, then min, max and value, then the bounds and the
    // fixed-point fields, then the value as double, then the flags. A min of int8 5 parses as an
    // array, so three are stored before it fails as a plain double bound. A max of abc gives no
    // array, which leaves two. A bad isTunable comes after the fourth array.
    const std::vector<Row> rows = {
        {"data x { number: x; " + values + " }", 0},
        {"message m { number: \"-x\"; " + values + " }", 0},
        {R"(data x { min: "int8 5"; max: 2; value: 3; })", 3},
        {R"(data x { min: 1; max: abc; value: 3; })", 2},
        {R"(data x { min: 1; max: 2; value: 3; isFixedPointType: 2; })", 3},
        {R"(data x { min: 1; max: 2; value: 3; isFixedPointType: 0; isInitValueFixPt: yes; })", 3},
        {"data x { " + values + " isFixedPointType: 1; isInitValueFixPt: 1; isSigned: 2; }", 3},
        {"data x { " + values + " isFixedPointType: 1; isInitValueFixPt: 1; wordLength: 4294967296; }", 3},
        {"data x { " + values + " isFixedPointType: 1; isInitValueFixPt: 1; bias: \"1e+\"; }", 3},
        {"data x { " + values + " isFixedPointType: 1; isInitValueFixPt: 1; slope: \" 1\"; }", 3},
        {"data x { " + values + " isFixedPointType: 1; isInitValueFixPt: 1; exponent: 2147483648; }", 3},
        {"data x { " + values + " isFixedPointType: 1; isInitValueFixPt: 1; isScaledDouble: \"-1\"; }", 3},
        {"data x { " + values + " isTunable: 2; }", 4},
        {"data x { " + values + " isParentedByActionState: true; }", 4},
        {"data x { " + values + " isIncludedInStateConfig: 10; }", 4},
        {"event e { number: 1.5; }", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.symbol);
        const std::size_t stored = TK::il::valueArrayCount();
        // Caught by hand so that the message can be compared too and the counts can still be
        // checked after the throw.
        try {
            symbol(row.symbol);
            ADD_FAILURE() << "nothing thrown";
        } catch (const boost::bad_lexical_cast& e) {
            EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
        }
        EXPECT_EQ(TK::il::valueArrayCount(), stored + row.storedBefore);
        // A build that throws must leave no element behind in the model, which the next row uses
        // again.
        EXPECT_EQ(model.getElementCount(), 0u);
    }
}

} // namespace
