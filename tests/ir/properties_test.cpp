#include "ir/properties.hpp"

#include "tree_fixture.hpp"

#include <boost/lexical_cast.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tree_fixture;
using TK::ir::StateAdapter;

TEST(PropertyLookupTest, FirstOfANameExactCase)
{
    const PropertyList list = properties({{"k", "1"}, {"K", "2"}, {"k", "3"}, {"empty", ""}});
    EXPECT_EQ(TK::il::getProperty("k", list), "1");
    EXPECT_EQ(TK::il::getProperty("K", list), "2");
    // A missing property and an empty one give the same result, so a caller cannot tell them
    // apart.
    EXPECT_EQ(TK::il::getProperty("missing", list), "");
    EXPECT_EQ(TK::il::getProperty("empty", list), "");
}

// The lookup finds no k, yet it changes the list: both handles start empty and hold a node
// afterwards.
TEST(PropertyLookupTest, EmptyPropertyHandlesAreCreated)
{
    PropertyList list(2);
    EXPECT_EQ(TK::il::getProperty("k", list), "");
    EXPECT_FALSE(list[0].empty());
    EXPECT_FALSE(list[1].empty());
}

TEST(PropertyLookupTest, StatePropertiesComeFromTheFirstBlockOnly)
{
    ChartHandle chart;
    StateNode& root = chart.get().root.get();
    // Made before the children are added; it sees them later because it refers to the same root
    // node.
    const StateAdapter<void> top(chart.get().root);
    EXPECT_EQ(TK::il::getStateProperty(top, "a"), "");
    // A state ahead of the property blocks shows that the first block counts, wherever it stands
    // among the children.
    addState(root, "S");
    root.children.push_back(properties({{"a", "first"}}));
    root.children.push_back(properties({{"a", "second"}, {"b", "only-second"}}));
    EXPECT_EQ(TK::il::getStateProperty(top, "a"), "first");
    // The second block is no fallback for names that the first one lacks.
    EXPECT_EQ(TK::il::getStateProperty(top, "b"), "");
}

TEST(PropertyLookupTest, HistoryJunction)
{
    JunctionHandle junction;
    EXPECT_FALSE(TK::il::isHistoryJunction(junction));
    junction.get().properties = properties({{"history", "1"}});
    EXPECT_TRUE(TK::il::isHistoryJunction(junction));
    // A text that is no boolean throws; it does not count as false.
    junction.get().properties = properties({{"history", "yes"}});
    EXPECT_THROW(TK::il::isHistoryJunction(junction), boost::bad_lexical_cast);
}

TEST(ConversionTest, Booleans)
{
    // Accepted are an optional sign and zeros with at most a 1 at the end, and after a minus the
    // value has to be 0. So -00 is false, while -1 and -001 throw.
    const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
        {"0", false},        {"1", true},         {"00", false},       {"001", true},  {"+1", true},
        {"-0", false},       {"-00", false},      {"+0", false},       {"-1", {}},     {"10", {}},
        {"2", {}},           {"true", {}},        {" 1", {}},          {"1 ", {}},     {"+", {}},
        {"-", {}},           {"-001", {}},
    };
    for (const auto& [text, expected] : cases) {
        // Asks whether a value is expected, not whether it is true: the row for 0 holds false and
        // still takes this branch.
        if (expected) {
            EXPECT_EQ(TK::il::toBoolean(text), *expected) << text;
        } else {
            EXPECT_THROW(TK::il::toBoolean(text), boost::bad_lexical_cast) << text;
        }
    }
}

TEST(ConversionTest, Unsigned)
{
    // A minus sign wraps round: -1 becomes 2 to the power 32 minus 1, which is 4294967295. One
    // above that maximum throws instead of wrapping.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0", 0u},  {"4294967295", 4294967295u}, {"4294967296", {}}, {"-1", 4294967295u}, {"+5", 5u},
        {"0x10", {}}, {" 5", {}}, {"5 ", {}}, {"1,000", {}}, {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        if (expected) {
            EXPECT_EQ(TK::il::toUnsigned(text), *expected) << text;
        } else {
            EXPECT_THROW(TK::il::toUnsigned(text), boost::bad_lexical_cast) << text;
        }
    }
}

TEST(ConversionTest, Signed)
{
    EXPECT_EQ(TK::il::toSigned("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TK::il::toSigned("+2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(TK::il::toSigned("2147483648"), boost::bad_lexical_cast);
    EXPECT_THROW(TK::il::toSigned("-2147483649"), boost::bad_lexical_cast);
    EXPECT_THROW(TK::il::toSigned("1.0"), boost::bad_lexical_cast);
}

TEST(ConversionTest, Doubles)
{
    EXPECT_DOUBLE_EQ(TK::il::toDouble("0.001"), 0.001);
    EXPECT_DOUBLE_EQ(TK::il::toDouble(".5"), 0.5);
    EXPECT_DOUBLE_EQ(TK::il::toDouble("5."), 5.0);
    EXPECT_DOUBLE_EQ(TK::il::toDouble("-1.5E3"), -1500.0);
    EXPECT_EQ(TK::il::toDouble("-iNfInItY"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(TK::il::toDouble("INF"), std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself, so this line and the next ask for its class and its sign
    // instead of comparing.
    EXPECT_TRUE(std::isnan(TK::il::toDouble("nan(abc)")));
    EXPECT_TRUE(std::signbit(TK::il::toDouble("-nan")));
    // 1e400 lies beyond the range of a double and throws; it does not become infinity.
    for (const char* bad : {"1e", "1e+", "1e-", " 1", "1 ", "1e400", ".", "+", "0x1p3", "1,5", "abc"})
        EXPECT_THROW(TK::il::toDouble(bad), boost::bad_lexical_cast) << bad;
}

// toDouble reads short plain decimals itself; it must give what the stream
// gives, bit for bit, and leave every other text to it.
std::optional<std::uint64_t> bitsOf(double (*convert)(const std::string&), const std::string& text)
{
    try {
        const double value = convert(text);
        // Comparing bits tells -0 from 0 and lets identical NaNs match; == on doubles does
        // neither.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } catch (const boost::bad_lexical_cast&) {
        // Two failures compare equal, so a text that both readers reject passes as well.
        return std::nullopt;
    }
}

double byStream(const std::string& text)
{
    return boost::lexical_cast<double>(text);
}

// The lengths lie around the 15 significant digits that a double is sure to keep: 999999999999999
// has 15, 1234567890123456 has 16. 9007199254740993 is 2 to the power 53 plus 1, the first whole
// number a double cannot hold, so it has to be rounded.
const std::vector<std::string> decimalTexts = {
    "0", "-0", "+0", "00", "1", "-1", "250.5", "-250.5", "+250.5", "0.1", "0.3", "2.675", "007.250",
    "123456789012345", "12345678901234.5", "0.00000000000001", "999999999999999", "1234567890123456",
    "9007199254740993", "0.1234567890123456", "5.", ".5", "-.5", "1.2.3", "1-", "--1", "-", "+", "1e6", "12a",
};

TEST(ConversionTest, PlainDecimalsReadAsTheStreamReadsThem)
{
    for (const std::string& text : decimalTexts)
        EXPECT_EQ(bitsOf(&TK::il::toDouble, text), bitsOf(&byStream, text)) << text;
}

struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ConversionTest, PlainDecimalsFollowTheGlobalLocalesDecimalPoint)
{
    // The locale owns the facet and deletes it with its last copy, so the new needs no delete
    // here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    for (const std::string& text : decimalTexts)
        EXPECT_EQ(bitsOf(&TK::il::toDouble, text), bitsOf(&byStream, text)) << text;
    // With a comma as the decimal point this text is no number. Without this check the loop would
    // also pass if both readers ignored the locale.
    EXPECT_FALSE(bitsOf(&TK::il::toDouble, "250.5").has_value());
    // The global locale belongs to the whole process; left in place, the comma would reach tests
    // that run later.
    std::locale::global(previous);
}

TEST(ConversionTest, EmptyTextGivesTheFallbackWithoutConverting)
{
    EXPECT_TRUE(TK::il::booleanOr("", true));
    // toUnsigned throws on an empty text, so the fallback has to be chosen before any conversion.
    EXPECT_EQ(TK::il::unsignedOr("", 7u), 7u);
    EXPECT_EQ(TK::il::signedOr("", -3), -3);
    EXPECT_EQ(TK::il::doubleOr("", 1.0), 1.0);
    EXPECT_EQ(TK::il::unsignedOr("42", 7u), 42u);
}

} // namespace
