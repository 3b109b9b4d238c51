/*
 * Checks what ValueGrammar makes of a piece of text: which alternative of the node's variant is
 * filled, what stays unread and what goes to standard error. Texts run through parse(), which
 * packs those results into a Parsed. Accepted texts are compared with values built by scalar() and
 * matrix(), refused ones go through expectFailures() with diagnostics put together by the message
 * helpers. A refusal is silent until the grammar has met a type keyword or an opening bracket, and
 * prints one message after that.
 */
#include "parser/value_grammar.hpp"

#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/parse.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace ast = TK::il::ast;
using Value = ast::ValueNode::Value;

// Holds copies, so it outlives the text and the grammar. For a refused text only `ok` and
// `diagnostic` are compared.
struct Parsed {
    bool ok = false;
    ast::ValueNode node;
    std::string rest;       // what the parse left unread
    std::string diagnostic; // everything written to standard error
};

// The parser moves `first` forward as it reads, so what lies between it and the end is the unread
// rest. Blanks after the value are skipped too: "int8 5 junk" leaves "junk", not " junk".
Parsed parse(const std::string& text)
{
    Parsed result;
    const TK::il::parser::ValueGrammar<std::string::const_iterator> grammar;
    auto first = text.begin();
    // GoogleTest allows one capture of standard error at a time, so this one is closed right after
    // the parse, before another parse() can start.
    testing::internal::CaptureStderr();
    result.ok = boost::spirit::qi::phrase_parse(first, text.end(), grammar, boost::spirit::ascii::space, result.node);
    result.diagnostic = testing::internal::GetCapturedStderr();
    result.rest.assign(first, text.end());
    return result;
}

template <typename T>
Value scalar(T element)
{
    return Value(ast::TypedValue<T>(element));
}

// The outer vector holds the rows, so "[1, 2; 3, 4]" is {{1, 2}, {3, 4}}. T can't be deduced from
// nested braces and has to be given.
template <typename T>
Value matrix(std::vector<std::vector<T>> rows)
{
    return Value(ast::TypedValue<T>(std::move(rows)));
}

// The three messages, E being the element's tag.
std::string message(const std::string& description, const std::string& rest)
{
    return "Cannot parse input.  Expecting " + description + " here: \"" + rest + "\"\n";
}

// Expected when a keyword was read but neither an element nor an opening bracket follows. Blanks
// after the keyword are already skipped, so "int8 x" reports "x".
std::string afterKeyword(const std::string& e, const std::string& rest)
{
    return message("<alternative><" + e + "><expect_operator>\"[\"<list><list><" + e + ">\",\"\";\"\"]\"", rest);
}

// Expected when the bracket is open but its first element can't be read. Here the blanks stay in
// the report: "[ x]" gives " x]".
std::string afterBracket(const std::string& e, const std::string& rest)
{
    return message("<list><list><" + e + ">\",\"\";\"", rest);
}

// Expected when an element was read and the list stops before a closing bracket. A separator with
// no readable element after it is given back, so "[1,]" reports ",]" and not "]".
std::string noClosingBracket(const std::string& rest)
{
    return message("\"]\"", rest);
}

struct Failure {
    std::string text;
    std::string diagnostic; // empty for a silent failure
};

void expectFailures(const std::vector<Failure>& cases)
{
    for (const auto& c : cases) {
        const auto parsed = parse(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.diagnostic, c.diagnostic) << c.text;
    }
}

TEST(ValueGrammarTest, ReadsScalarsAndMatricesIntoTheirAlternatives)
{
    using i8 = std::int8_t;
    using u8 = std::uint8_t;
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        // Position of the alternative, as which() reports it. Booleans share 7 with uint8, stored
        // as 1 and 0; a number without a keyword lands in 11, the double.
        int index;
        Value expected;
        std::string rest;
    };
    // Keywords need no blank after them, so "int85" is int8 with 5 and "int160" is int16 with 0.
    // Reading stops at the first character that can't belong to the value: "int8 1.5" yields 1 and
    // leaves ".5". Leading zeros don't count towards the range, and rows may differ in length.
    const std::vector<Case> cases = {
        {"5", 11, scalar(5.0), ""},
        {"  -2.5e3 ", 11, scalar(-2500.0), ""},
        {"-Infinity", 11, scalar(-inf), ""},
        {"[1, 2; 3, 4]", 11, matrix<double>({{1, 2}, {3, 4}}), ""},
        {"double .5", 11, scalar(0.5), ""},
        {"doubleinf", 11, scalar(inf), ""},
        {"single 0.1", 2, scalar(0.1f), ""},
        {"single [1.5; -2]", 2, matrix<float>({{1.5f}, {-2.0f}}), ""},
        {"boolean [true, false]", 7, matrix<u8>({{1, 0}}), ""},
        {"boolean false", 7, scalar<u8>(0), ""},
        {"boolean truex", 7, scalar<u8>(1), "x"},
        {"int8 +5", 3, scalar<i8>(5), ""},
        {"int8 127", 3, scalar<i8>(127), ""},
        {"int8 -128", 3, scalar<i8>(-128), ""},
        {"int8 0000000000127", 3, scalar<i8>(127), ""},
        {"int8 -0", 3, scalar<i8>(0), ""},
        {"int16 -32768", 4, scalar<std::int16_t>(-32768), ""},
        {"int16 +32767", 4, scalar<std::int16_t>(32767), ""},
        {"int32 -2147483648", 5, scalar<std::int32_t>(std::numeric_limits<std::int32_t>::min()), ""},
        {"int64 -1", 6, scalar<std::int64_t>(-1), ""},
        {"int64 3000000000", 6, scalar<std::int64_t>(3000000000), ""},
        {"int64 -9223372036854775808", 6, scalar(std::numeric_limits<std::int64_t>::min()), ""},
        {"int64 9223372036854775807", 6, scalar(std::numeric_limits<std::int64_t>::max()), ""},
        {"uint8 255", 7, scalar<u8>(255), ""},
        {"uint8 000", 7, scalar<u8>(0), ""},
        {"uint16 65535", 8, scalar<std::uint16_t>(65535), ""},
        {"uint16 [1 ,2 ;3, 4 ]", 8, matrix<std::uint16_t>({{1, 2}, {3, 4}}), ""},
        {"uint32 4294967295", 9, scalar<std::uint32_t>(4294967295u), ""},
        {"uint64 4294967295", 10, scalar<std::uint64_t>(4294967295u), ""},
        {"uint64 4294967296", 10, scalar<std::uint64_t>(4294967296u), ""},
        {"uint64 00018446744073709551615", 10, scalar(std::numeric_limits<std::uint64_t>::max()), ""},
        {"int85", 3, scalar<i8>(5), ""},
        {"int160", 4, scalar<std::int16_t>(0), ""},
        {"int8 1", 3, scalar<i8>(1), ""},
        {"int8[1]", 3, matrix<i8>({{1}}), ""},
        {"int8[1;2,3]", 3, matrix<i8>({{1}, {2, 3}}), ""},
        {"int8 1.5", 3, scalar<i8>(1), ".5"},
        {"1,2", 11, scalar(1.0), ",2"},
        {"int8 5 junk", 3, scalar<i8>(5), "junk"},
        {"\t\n\v\f\r int8\t5\n", 3, scalar<i8>(5), ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.text);
        ASSERT_TRUE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.node.value.which(), c.index) << c.text;
        EXPECT_TRUE(parsed.node.value == c.expected) << c.text;
        EXPECT_EQ(parsed.rest, c.rest) << c.text;
        EXPECT_EQ(parsed.diagnostic, "") << c.text;
    }
}

// NaN differs from itself, so these texts can't sit in the table above, which compares with ==.
TEST(ValueGrammarTest, NotANumberIsAReal)
{
    for (const std::string text : {"nan", "double NaN(1)", "[nan]"}) {
        const auto parsed = parse(text);
        ASSERT_TRUE(parsed.ok) << text;
        ASSERT_EQ(parsed.node.value.which(), 11) << text;
        const auto& value = boost::get<ast::TypedValue<double>>(parsed.node.value);
        // A TypedValue is a variant in itself: alternative 0 is the scalar, the other the matrix,
        // read here at its first row and column.
        const double element = value.which() == 0 ? boost::get<double>(value)
                                                  : boost::get<std::vector<std::vector<double>>>(value).at(0).at(0);
        EXPECT_TRUE(std::isnan(element)) << text;
    }
}

// Alternative 0 holds a uint8 as well, but a parsed boolean or uint8 sits in 7, so which() tells a
// default node from a parsed zero.
TEST(ValueGrammarTest, DefaultNodeHoldsBooleanZero)
{
    const ast::ValueNode node;
    EXPECT_EQ(node.value.which(), 0);
    EXPECT_TRUE(boost::get<std::uint8_t>(boost::get<ast::TypedValue<std::uint8_t>>(node.value)) == 0);
}

TEST(ValueGrammarTest, GrammarAndRulesCarryTheirNames)
{
    const TK::il::parser::ValueGrammar<std::string::const_iterator> g;
    EXPECT_EQ(g.name(), "unnamed-grammar");
    for (const std::string& name :
         {g.numericValue.name(), g.booleanValue.name(), g.singleValue.name(), g.doubleValue.name(), g.int8Value.name(),
          g.int16Value.name(), g.int32Value.name(), g.int64Value.name(), g.uint8Value.name(), g.uint16Value.name(),
          g.uint32Value.name(), g.uint64Value.name(), g.untypedValue.name()})
        EXPECT_EQ(name, "unnamed-rule");
}

// The expected text is written out whole, without the helpers above, so a slip in them can't hide
// on both sides of the comparison.
TEST(ValueGrammarTest, MessageIsWrittenByteForByte)
{
    EXPECT_EQ(parse("int8 x").diagnostic,
              "Cannot parse input.  Expecting "
              "<alternative><integer><expect_operator>\"[\"<list><list><integer>\",\"\";\"\"]\" here: \"x\"\n");
}

TEST(ValueGrammarTest, FailedExpectationsPrintOneMessage)
{
    // After a keyword or an opening bracket there is no way back to another reading, so these rows
    // end in a message. "uint8 +5" fails because unsigned elements take no sign, not even a plus.
    // The literal "\xA0" "5" is split because the digit 5 would otherwise join the hex escape.
    expectFailures({
        {"boolean 1", afterKeyword("boolean", "1")},
        {"int8", afterKeyword("integer", "")},
        {"int8 x", afterKeyword("integer", "x")},
        {"int16x", afterKeyword("integer", "x")},
        {"int32 2147483648", afterKeyword("integer", "2147483648")},
        {"uint8 +5", afterKeyword("unsigned-integer", "+5")},
        {"uint8 -1", afterKeyword("unsigned-integer", "-1")},
        {"uint64 -1", afterKeyword("unsigned-integer", "-1")},
        {"single x", afterKeyword("real", "x")},
        {"int8\xA0" "5", afterKeyword("integer", "\xA0" "5")}, // 0xA0 is not white space
        {"[]", afterBracket("real", "]")},
        {"[", afterBracket("real", "")},
        {"[ x]", afterBracket("real", " x]")},
        {"boolean [1]", afterBracket("boolean", "1]")},
        {"uint8 [-1]", afterBracket("unsigned-integer", "-1]")},
        {"[1,]", noClosingBracket(",]")},
        {"[1;]", noClosingBracket(";]")},
        {"[1 2]", noClosingBracket("2]")},
        {"int8 [1.5]", noClosingBracket(".5]")},
        {"[1 \n\t2]\n", noClosingBracket("2]\n")},
        {"uint8 [1, +2]", noClosingBracket(", +2]")},
    });
}

TEST(ValueGrammarTest, IntegersOutOfTheirTypesRangeFailLikeMalformedElements)
{
    // The range is part of reading an element: 200 is above 127, so for int8 it doesn't match, and
    // the report starts at the number, sign included. In a list the place decides the message:
    // "[200]" fails at the first element, while "[1, 200]" has read 1, gives back the comma and
    // misses the closing bracket.
    expectFailures({
        {"int8 200", afterKeyword("integer", "200")},
        {"int8 128", afterKeyword("integer", "128")},
        {"int8 -129", afterKeyword("integer", "-129")},
        {"int16 40000", afterKeyword("integer", "40000")},
        {"int16 -32769", afterKeyword("integer", "-32769")},
        {"int64 9223372036854775808", afterKeyword("integer", "9223372036854775808")},
        {"int64 -9223372036854775809", afterKeyword("integer", "-9223372036854775809")},
        {"uint8 300", afterKeyword("unsigned-integer", "300")},
        {"uint8 256", afterKeyword("unsigned-integer", "256")},
        {"uint16 70000", afterKeyword("unsigned-integer", "70000")},
        {"uint32 4294967296", afterKeyword("unsigned-integer", "4294967296")},
        {"uint64 18446744073709551616", afterKeyword("unsigned-integer", "18446744073709551616")},
        {"int8 [200]", afterBracket("integer", "200]")},
        {"int8 [ -129, 1]", afterBracket("integer", " -129, 1]")},
        {"uint16 [70000; 1]", afterBracket("unsigned-integer", "70000; 1]")},
        {"int8 [1, 200]", noClosingBracket(", 200]")},
        {"uint8 [1; 256]", noClosingBracket("; 256]")},
        {"int64 [0, 9223372036854775808]", noClosingBracket(", 9223372036854775808]")},
    });
}

// A real too large for its type fails where it begins, and the matrix branch
// is not tried after it.
TEST(ValueGrammarTest, OverflowingRealsFailWhereTheyBegin)
{
    // 1e39 is above the largest float, about 3.4e38, and 1.8e308 just above the largest double,
    // about 1.798e308. Had the bracket been tried after the number, "1e400[5]" would have yielded
    // the matrix [5].
    expectFailures({
        {"single 1e39", afterKeyword("real", "1e39")},
        {"double  1e400[5]", afterKeyword("real", "1e400[5]")},
        {"1e400[5]", ""},
        {"1e400 [1]", ""},
        {"[1e400]", afterBracket("real", "1e400]")},
        {"single [1, 1e39]", noClosingBracket(", 1e39]")},
        {"double 1.8e308[5]", afterKeyword("real", "1.8e308[5]")},
        {"1.8e308 [1]", ""},
    });
}

// Exponents at and beyond the ends of the int range, with fraction or excess
// digits to add to them, are read with all their digits: the number is zero
// or too large, never the digits before its exponent.
TEST(ValueGrammarTest, ExponentsAtTheEndsOfTheIntRange)
{
    expectFailures({
        {"123456789012345678901e2147483647", ""},
        {"1e2147483647", ""},
        {"1e2147483648", ""},
        {"1e2147483648[5]", ""},
        {"double 1e99999999999999999999", afterKeyword("real", "1e99999999999999999999")},
    });
    struct Case {
        std::string text;
        Value expected;
        std::string rest;
    };
    // A fraction digit lowers the exponent further: .1e-2147483648 is 1 with exponent -2147483649,
    // one below the smallest int. The exponent's digits are consumed all the same, so what is left
    // is ",2" or a second "e5".
    const std::vector<Case> cases = {
        {".1E-2147483648", scalar(0.0), ""},
        {"double .1e-2147483648", scalar(0.0), ""},
        {"1e-2147483649,2", scalar(0.0), ",2"},
        {"1.5e-99999999999999999999e5", scalar(0.0), "e5"},
        {"[1.25e-2147483648]", matrix<double>({{0}}), ""},
        {"single [0, 0.5e-2147483648]", matrix<float>({{0, 0}}), ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.text);
        ASSERT_TRUE(parsed.ok) << c.text;
        EXPECT_TRUE(parsed.node.value == c.expected) << c.text;
        EXPECT_EQ(parsed.rest, c.rest) << c.text;
    }
}

TEST(ValueGrammarTest, TextsWithoutAValueFailSilently)
{
    // Nothing here opens with a whole number, a bracket or a full keyword. Keywords are
    // case-sensitive, and "true" counts only after "boolean".
    expectFailures({
        {"", ""},
        {"   ", ""},
        {"true", ""},
        {"Int8 5", ""},
        {"abc", ""},
        {"+", ""},
        {".", ""},
        {"int", ""},
        {"\xA0" "5", ""},
        {"e5", ""},
    });
}

} // namespace
