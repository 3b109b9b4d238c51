#include "parser/parse_value.hpp"

#include <boost/variant/apply_visitor.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace ast = TK::il::ast;
using TK::il::parser::asDefined;
using TK::il::parser::asDouble;
using TK::il::parser::NumericArray;
using TK::il::parser::parseValue;
using TK::il::parser::Typing;

// Every element, read with the width of the array's class. Long double holds
// every 64-bit integer exactly.
std::vector<long double> elements(const qxArray_tag* array)
{
    return TK::il::parser::visitArrayData(array, [](const auto* data, std::size_t count) {
        return std::vector<long double>(data, data + count);
    });
}

struct Converted {
    NumericArray array;
    std::string diagnostic;
};

Converted convert(const std::string& text, Typing typing)
{
    testing::internal::CaptureStderr();
    auto array = parseValue(text, typing);
    return {std::move(array), testing::internal::GetCapturedStderr()};
}

struct ArrayCase {
    std::string text;
    Typing typing;
    int classId;
    std::uint64_t rows;
    std::uint64_t columns;
    std::vector<long double> data;
};

void expectArrays(const std::vector<ArrayCase>& cases)
{
    for (const auto& c : cases) {
        const std::string label = c.text + (c.typing == asDouble ? " as double" : " as defined");
        const auto converted = convert(c.text, c.typing);
        ASSERT_NE(converted.array, nullptr) << label;
        const qxArray_tag* array = converted.array.get();
        EXPECT_EQ(qxGetClassID(array), c.classId) << label;
        ASSERT_EQ(qxGetNumberOfDimensions(array), 2u) << label;
        EXPECT_EQ(qxGetDimensions(array)[0], c.rows) << label;
        EXPECT_EQ(qxGetDimensions(array)[1], c.columns) << label;
        EXPECT_EQ(elements(array), c.data) << label;
        EXPECT_EQ(converted.diagnostic, "") << label;
    }
}

TEST(ValueConversionTest, ClassesAndLayouts)
{
    expectArrays({
        {"5", asDefined, 6, 1, 1, {5}},
        {"5", asDouble, 6, 1, 1, {5}},
        {"int8 -56", asDefined, 8, 1, 1, {-56}},
        {"int8 -56", asDouble, 6, 1, 1, {-56}},
        {"int8 [7]", asDefined, 8, 1, 1, {7}},
        {"boolean [true, false; false, true]", asDefined, 9, 2, 2, {1, 0, 0, 1}},
        {"boolean [true, false; false, true]", asDouble, 6, 2, 2, {1, 0, 0, 1}},
        {"uint16 [1, 2, 3]", asDefined, 11, 1, 3, {1, 2, 3}},
        {"[1; 2; 3]", asDefined, 6, 3, 1, {1, 2, 3}},
        {"int32 [1, 2, 3; 4, 5, 6]", asDefined, 12, 2, 3, {1, 2, 3, 4, 5, 6}},
        {"int32 [1, 2, 3; 4, 5, 6]", asDouble, 6, 2, 3, {1, 2, 3, 4, 5, 6}},
        {"single 0.5", asDefined, 7, 1, 1, {0.5}},
        {"single 0.1", asDouble, 6, 1, 1, {static_cast<double>(0.1f)}},
        {"uint64 4294967295", asDouble, 6, 1, 1, {4294967295.0}},
        {"int64 -1", asDefined, 14, 1, 1, {-1}},
        {"1,2", asDefined, 6, 1, 1, {1}},
        {"int8 5 junk", asDefined, 8, 1, 1, {5}},
    });
}

TEST(ValueConversionTest, EveryElementTypeHasItsClass)
{
    expectArrays({
        {"boolean true", asDefined, 9, 1, 1, {1}},
        {"double -1.5", asDefined, 6, 1, 1, {-1.5}},
        {"single -1.5", asDefined, 7, 1, 1, {-1.5}},
        {"int8 -1", asDefined, 8, 1, 1, {-1}},
        {"int16 -1", asDefined, 10, 1, 1, {-1}},
        {"int32 -1", asDefined, 12, 1, 1, {-1}},
        {"int64 -1", asDefined, 14, 1, 1, {-1}},
        {"uint8 255", asDefined, 9, 1, 1, {255}},
        {"uint16 65535", asDefined, 11, 1, 1, {65535}},
        {"uint32 4294967295", asDefined, 13, 1, 1, {4294967295.0L}},
        {"uint64 1", asDefined, 15, 1, 1, {1}},
        {"uint8 [255, 0]", asDouble, 6, 1, 2, {255, 0}},
        {"int16 [-32768]", asDouble, 6, 1, 1, {-32768}},
        {"uint32 4294967295", asDouble, 6, 1, 1, {4294967295.0}},
    });
}

TEST(ValueConversionTest, SixtyFourBitElementsKeepTheirValue)
{
    expectArrays({
        {"int64 3000000000", asDefined, 14, 1, 1, {3000000000.0L}},
        {"int64 -9223372036854775808", asDefined, 14, 1, 1, {-9223372036854775808.0L}},
        {"int64 9223372036854775807", asDefined, 14, 1, 1, {9223372036854775807.0L}},
        {"uint64 [4294967296, 18446744073709551615]", asDefined, 15, 1, 2, {4294967296.0L, 18446744073709551615.0L}},
        // Under asDouble to the nearest double.
        {"int64 -9223372036854775808", asDouble, 6, 1, 1, {-9223372036854775808.0L}},
        {"int64 9007199254740993", asDouble, 6, 1, 1, {9007199254740992.0L}},
        {"uint64 18446744073709551615", asDouble, 6, 1, 1, {18446744073709551616.0L}},
    });
}

TEST(ValueConversionTest, TextsWithoutAnArray)
{
    struct Case {
        std::string text;
        std::string diagnostic;
    };
    const std::vector<Case> cases = {
        {"x", ""},
        {"", ""},
        {"int8 x",
         "Cannot parse input.  Expecting "
         "<alternative><integer><expect_operator>\"[\"<list><list><integer>\",\"\";\"\"]\" here: \"x\"\n"},
        {"int8 200",
         "Cannot parse input.  Expecting "
         "<alternative><integer><expect_operator>\"[\"<list><list><integer>\",\"\";\"\"]\" here: \"200\"\n"},
        {"[1,]", "Cannot parse input.  Expecting \"]\" here: \",]\"\n"},
        // Ragged matrices parse, but give no array and print nothing.
        {"int8[1;2,3]", ""},
        {"[1, 2; 3]", ""},
        {"uint64 [1; 2; 3, 4, 5, 6, 7, 8]", ""},
    };
    for (const Typing typing : {asDefined, asDouble}) {
        for (const auto& c : cases) {
            const auto converted = convert(c.text, typing);
            EXPECT_EQ(converted.array, nullptr) << c.text;
            EXPECT_EQ(converted.diagnostic, c.diagnostic) << c.text;
        }
    }
}

TEST(ValueConversionTest, AnyOtherTypingKeepsTheElementType)
{
    expectArrays({{"int16 [1, 2]", static_cast<Typing>(2), 10, 1, 2, {1, 2}}});
}

TEST(ValueConversionTest, VisitorReadsBothAlternativesOfAType)
{
    // The default node holds index 0, which the parser never fills.
    const ast::ValueNode node;
    const auto fromDefault = boost::apply_visitor(TK::il::parser::ValueVisitor<asDefined>(), node.value);
    ASSERT_NE(fromDefault, nullptr);
    EXPECT_EQ(qxGetClassID(fromDefault.get()), qxUINT8_CLASS);
    EXPECT_EQ(elements(fromDefault.get()), std::vector<long double>{0});

    const ast::ValueNode::Value atSeven(ast::TypedValue<std::uint8_t>(std::vector<std::vector<std::uint8_t>>{{3, 4}}));
    ASSERT_EQ(atSeven.which(), 7);
    const auto fromSeven = boost::apply_visitor(TK::il::parser::ValueVisitor<asDouble>(), atSeven);
    ASSERT_NE(fromSeven, nullptr);
    EXPECT_EQ(qxGetClassID(fromSeven.get()), qxDOUBLE_CLASS);
    EXPECT_EQ(elements(fromSeven.get()), (std::vector<long double>{3, 4}));
}

} // namespace
