#include "parser/parse_value.hpp"
#include "parser/value_grammar.hpp"

#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/parse.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

namespace ast = TK::il::ast;

struct Read {
    std::optional<ast::ValueNode> node;
    std::string diagnostic;
};

Read byGrammar(const std::string& text)
{
    Read result;
    result.node.emplace();
    const TK::il::parser::ValueGrammar<std::string::const_iterator> grammar;
    auto first = text.begin();
    testing::internal::CaptureStderr();
    if (!boost::spirit::qi::phrase_parse(first, text.end(), grammar, boost::spirit::ascii::space, *result.node))
        result.node.reset();
    result.diagnostic = testing::internal::GetCapturedStderr();
    return result;
}

Read byReadValue(const std::string& text)
{
    Read result;
    testing::internal::CaptureStderr();
    result.node = TK::il::parser::readValue(text);
    result.diagnostic = testing::internal::GetCapturedStderr();
    return result;
}

// Scalars of every type, texts the scalar reader must leave to the grammar,
// and texts where a keyword or a number is only nearly there.
const char* const texts[] = {
    "0", "  -250.5  ", "1e6", ".5", "+3", "1e400", "-", "", "   ", "x", "[1, 2; 3, 4]", " [0.5]", "[", "[1; 2, 3]",
    "boolean true", "boolean 1", "boolean", "booleans true", "single 1.5", "single 1e40", "single", "double 1.5",
    "double", "double[1]", "double x", "int8 -128", "int8 200", "int8", "int8x", "int16 7", "int32 -1", "int64 9",
    "int 5", "inf", "-inf", "uint8 255", "uint8 -1", "uint16 65536", "uint32 4", "uint64 18446744073709551615",
    "uint64 18446744073709551616", "uint8 [1, 2]", "int32 5 trailing", "\tint32\n5", "1.5 2.5", "1 [2]",
    "1e2147483648", "single 3.5e38", "double 1.8e308[1]", "1e-700", "single -1e-80", "0e309",
};

TEST(ScalarValueTest, ReadsEveryTextAsTheGrammarDoes)
{
    for (const std::string text : texts) {
        const Read expected = byGrammar(text);
        const Read actual = byReadValue(text);
        ASSERT_EQ(actual.node.has_value(), expected.node.has_value()) << text;
        EXPECT_EQ(actual.diagnostic, expected.diagnostic) << text;
        if (expected.node) {
            EXPECT_EQ(actual.node->value.which(), expected.node->value.which()) << text;
            EXPECT_TRUE(actual.node->value == expected.node->value) << text;
        }
    }
}

TEST(ScalarValueTest, LeavesMatricesAndFailuresToTheGrammar)
{
    for (const std::string text : {"[1]", "int8 [1]", "int8 x", "int8 200", "", "x", "boolean 1"}) {
        ast::ValueNode node;
        node.value = ast::ValueNode::Value(ast::TypedValue<std::int16_t>(std::int16_t{9}));
        EXPECT_FALSE(TK::il::parser::readScalarValue(text, node)) << text;
        EXPECT_EQ(node.value.which(), 4) << text;
    }
}

TEST(ScalarValueTest, NotANumberKeepsItsPlace)
{
    for (const std::string text : {"nan", "double NaN(1)", "single nan"}) {
        const Read expected = byGrammar(text);
        ast::ValueNode node;
        ASSERT_TRUE(TK::il::parser::readScalarValue(text, node)) << text;
        ASSERT_TRUE(expected.node) << text;
        EXPECT_EQ(node.value.which(), expected.node->value.which()) << text;
    }
}

} // namespace
