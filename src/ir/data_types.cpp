#include "ir/data_types.hpp"

#include <boost/spirit/home/qi/string/symbols.hpp>

namespace TK::il {

namespace {

using DataTypeTable = boost::spirit::qi::symbols<char, TK::ir::DataType>;

// Built on first use and kept until the library is unloaded.
const DataTypeTable& dataTypes()
{
    static const DataTypeTable table = [] {
        using TK::ir::DataType;
        DataTypeTable words;
        words.add("boolean", DataType::Boolean)("double", DataType::Double)("single", DataType::Single)(
            "int8", DataType::Int8)("int16", DataType::Int16)("int32", DataType::Int32)("int64", DataType::Int64)(
            "uint8", DataType::UInt8)("uint16", DataType::UInt16)("uint32", DataType::UInt32)(
            "uint64", DataType::UInt64)("struct", DataType::Struct);
        return words;
    }();
    return table;
}

// Only the ASCII ones: bytes from 0x80 up are never skipped, whatever the locale.
bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

TK::ir::DataType dataTypeOf(const std::string& typeText)
{
    if (typeText.empty())
        return TK::ir::DataType::Double;
    std::string::const_iterator first = typeText.begin();
    const std::string::const_iterator last = typeText.end();
    while (first != last && isAsciiSpace(*first))
        ++first;
    const TK::ir::DataType* found = dataTypes().prefix_find(first, last);
    return found != nullptr ? *found : TK::ir::DataType::Unknown;
}

} // namespace TK::il
