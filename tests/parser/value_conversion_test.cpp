#include "parser/parse_value.hpp"

#include <boost/variant/apply_visitor.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// A real too large for its type is rejected however it is written, with the
// message 1e400 gives at the same place; one too small reads as zero, keeping
// its sign, or as the nearest subnormal; zero is zero whatever its exponent,
// and an exponent is read with all its digits. Both typings agree: the double
// array of a single value holds the widened floats.
TEST(ValueConversionTest, RealsAtTheEndsOfTheirRange)
{
    const std::string afterKeyword = "Cannot parse input.  Expecting "
                                     "<alternative><real><expect_operator>\"[\"<list><list><real>\",\"\";\"\"]\""
                                     " here: \"";
    const std::string afterBracket = "Cannot parse input.  Expecting <list><list><real>\",\"\";\" here: \"";
    const std::string noClosingBracket = "Cannot parse input.  Expecting \"]\" here: \"";
    const std::string nines(309, '9');
    const double doubleSubnormal = std::numeric_limits<double>::denorm_min();
    const double singleSubnormal = std::numeric_limits<float>::denorm_min();
    struct Case {
        std::string text;
        int classId; // under asDefined; 0 for no array
        std::vector<double> data;
        std::string diagnostic;
    };
    const std::vector<Case> cases = {
        // Too large: no array, and the message, if any, where 1e400's would be.
        {"1e400", 0, {}, ""},
        {"1e2147483648", 0, {}, ""},
        {"1e99999999999999999999", 0, {}, ""},
        {"1.5e3000000000", 0, {}, ""},
        {nines, 0, {}, ""},
        {"-" + nines + ".5", 0, {}, ""},
        {"0.0001e2147483648", 0, {}, ""},
        {"single 1e2147483648", 0, {}, afterKeyword + "1e2147483648\"\n"},
        {"double 1.8e308", 0, {}, afterKeyword + "1.8e308\"\n"},
        {"double  -1.8e308 ", 0, {}, afterKeyword + "-1.8e308 \"\n"},
        {"single 3.5e38", 0, {}, afterKeyword + "3.5e38\"\n"},
        {"single 1e39", 0, {}, afterKeyword + "1e39\"\n"},
        {"[1e2147483648]", 0, {}, afterBracket + "1e2147483648]\"\n"},
        {"single [ 3.5e38, 1]", 0, {}, afterBracket + " 3.5e38, 1]\"\n"},
        {"[2, 1e400]", 0, {}, noClosingBracket + ", 1e400]\"\n"},
        {"[2, 1e2147483648]", 0, {}, noClosingBracket + ", 1e2147483648]\"\n"},
        {"double [1; 1.8e308]", 0, {}, noClosingBracket + "; 1.8e308]\"\n"},
        {"[2, " + nines + "]", 0, {}, noClosingBracket + ", " + nines + "]\"\n"},
        // Too small: zero, with the number's sign, or the nearest subnormal.
        {"1e-400", 6, {0.0}, ""},
        {"1e-700", 6, {0.0}, ""},
        {"-1e-700", 6, {-0.0}, ""},
        {"1e-2147483649", 6, {0.0}, ""},
        {"1e-99999999999999999999", 6, {0.0}, ""},
        {"0." + std::string(700, '0') + "1", 6, {0.0}, ""},
        {"2e-324", 6, {0.0}, ""},
        {"3e-324", 6, {doubleSubnormal}, ""},
        {"single 1e-80", 7, {0.0}, ""},
        {"single -1e-2147483649", 7, {-0.0}, ""},
        {"single 9e-46", 7, {singleSubnormal}, ""},
        {"[1e-700, 2.5e-99999999999]", 6, {0.0, 0.0}, ""},
        // Zero, whatever its exponent.
        {"0e309", 6, {0.0}, ""},
        {"-0.0e2147483648", 6, {-0.0}, ""},
        {"single 0e39", 7, {0.0}, ""},
        {"[0e99999999999999999999; 0.000E-5]", 6, {0.0, 0.0}, ""},
        // Inside the range, and the words.
        {"1.7976931348623157e308", 6, {std::numeric_limits<double>::max()}, ""},
        {"-2.2250738585072014e-308", 6, {-std::numeric_limits<double>::min()}, ""},
        {"4.9406564584124654e-324", 6, {doubleSubnormal}, ""},
        {"1e-320", 6, {1e-320}, ""},
        {"123456789012345678901234567890", 6, {1.2345678901234568e29}, ""},
        {"123456789012345678901234567890e", 6, {1.2345678901234568e29}, ""},
        {"0.1", 6, {0.1}, ""},
        // Leading zeros count for nothing, however many.
        {"single 0000000001", 7, {1.0}, ""},
        {"0000000000000000001.5", 6, {1.5}, ""},
        {"012345678901234567", 6, {12345678901234567.0}, ""},
        {"-" + std::string(400, '0') + "1e-5", 6, {-1e-5}, ""},
        {"single [00000000000000000000002.5e30]", 7, {static_cast<double>(2.5e30f)}, ""},
        {"-2.5e-3", 6, {-2.5e-3}, ""},
        {"single 0.1", 7, {static_cast<double>(0.1f)}, ""},
        {"single 1e38", 7, {static_cast<double>(1e38f)}, ""},
        {"single 1e-45", 7, {singleSubnormal}, ""},
        {"-inf", 6, {-std::numeric_limits<double>::infinity()}, ""},
        {"single Infinity", 7, {std::numeric_limits<double>::infinity()}, ""},
    };
    for (const Typing typing : {asDefined, asDouble}) {
        for (const auto& c : cases) {
            const std::string label = c.text.substr(0, 40) + (typing == asDouble ? " as double" : " as defined");
            const auto converted = convert(c.text, typing);
            EXPECT_EQ(converted.diagnostic, c.diagnostic) << label;
            if (c.classId == 0 || converted.array == nullptr) {
                EXPECT_EQ(converted.array == nullptr, c.classId == 0) << label;
                continue;
            }
            EXPECT_EQ(qxGetClassID(converted.array.get()), typing == asDouble ? 6 : c.classId) << label;
            const std::vector<long double> data = elements(converted.array.get());
            EXPECT_EQ(data.size(), c.data.size()) << label;
            for (std::size_t i = 0; i < std::min(data.size(), c.data.size()); ++i) {
                EXPECT_EQ(data[i], c.data[i]) << label << " element " << i;
                EXPECT_EQ(std::signbit(data[i]), std::signbit(c.data[i])) << label << " element " << i;
            }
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
