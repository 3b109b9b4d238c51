/*
 * Drives JsonWriter through short scripts of calls and compares the text that reaches a stream
 * with the expected bytes. written runs a script on a fresh writer, and textJson narrows that to a
 * single string value. The last cases use the writer directly, to see misplaced calls throw and
 * failed writes show. The writer buffers, so its output is complete only after a flush or its
 * destruction.
 */
#include <tk/ir/json_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ios>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using TK::ir::JsonWriter;

std::string written(int indent, const std::function<void(JsonWriter&)>& write)
{
    std::ostringstream out;
    {
        // The inner scope ends the writer before out is read: its destructor passes on the
        // buffered text, and without that str() could come back empty or cut short.
        JsonWriter json(out, indent);
        write(json);
    }
    return out.str();
}

std::string textJson(const std::string& text)
{
    return written(-1, [&](JsonWriter& json) { json.string(text); });
}

TEST(JsonWriterTest, LaysOutMembersAndElementsByTheIndent)
{
    const auto document = [](JsonWriter& json) {
        json.beginObject();
        json.key("a").beginArray().endArray();
        json.key("b").beginObject().endObject();
        json.key("c").beginArray().number(1).beginArray().null().endArray();
        json.beginObject().key("d").boolean(true).key("e").boolean(false).endObject().endArray();
        json.endObject();
    };
    struct Row {
        int indent;
        std::string text;
    };
    // An indent of 0 still breaks lines and puts a blank after the colon; -1 does neither. With 2,
    // the element 1 stands two levels deep after four blanks, and the key d three levels deep
    // after six. Empty arrays and objects stay on one line in every row.
    const std::vector<Row> rows = {
        {-1, R"({"a":[],"b":{},"c":[1,[null],{"d":true,"e":false}]})"},
        {0, "{\n\"a\": [],\n\"b\": {},\n\"c\": [\n1,\n[\nnull\n],\n{\n\"d\": true,\n\"e\": false\n}\n]\n}"},
        {2, "{\n  \"a\": [],\n  \"b\": {},\n  \"c\": [\n    1,\n    [\n      null\n    ],\n    {\n"
            "      \"d\": true,\n      \"e\": false\n    }\n  ]\n}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.indent);
        EXPECT_EQ(written(row.indent, document), row.text);
    }
}

TEST(JsonWriterTest, EscapesQuotesBackslashesAndControlCharacters)
{
    struct Row {
        std::string text;
        std::string json;
    };
    // Control characters without a short escape take four lower-case hex digits; the slash and
    // 0x7f pass unchanged. The explicit length 5 is needed because the text starts with a zero
    // byte, which would otherwise end it at once.
    const std::vector<Row> rows = {
        {"\"\\", R"("\"\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0\x01\x0b\x0e\x1f", 5), R"("\u0000\u0001\u000b\u000e\u001f")"},
        {"/\x7f~", "\"/\x7f~\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(textJson(row.text), row.json);
    }
}

TEST(JsonWriterTest, EscapesInLongTextsWhereverTheyStand)
{
    // Texts long enough to be looked at eight bytes at a time, with one
    // byte or sequence at each place among plain ones.
    struct Row {
        std::string piece;
        std::string json;
    };
    const std::vector<Row> rows = {
        {"\"", "\\\""},       {"\\", "\\\\"},     {"\x1f", "\\u001f"}, {std::string(1, '\0'), "\\u0000"},
        {" ", " "},           {"\x7f", "\x7f"},     {"\xC3\xA9", "\xC3\xA9"}, {"\xFF", "\xEF\xBF\xBD"},
    };
    for (const auto& row : rows) {
        // Places 0 to 16 cover every offset in two groups of eight and the start of a third. At
        // place 7 the two bytes of the C3 A9 piece fall at 7 and 8, on either side of a group's
        // edge.
        for (std::size_t at = 0; at < 17; ++at) {
            SCOPED_TRACE(row.json + " at " + std::to_string(at));
            const std::string before(at, 'a');
            const std::string after(20, 'z');
            EXPECT_EQ(textJson(before + row.piece + after), "\"" + before + row.json + after + "\"");
        }
    }
}

TEST(JsonWriterTest, ReplacesEachBrokenPieceOfUtf8)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Row {
        std::string text;
        std::string json;
    };
    // One U+FFFD stands for the longest start of a valid sequence, or for one byte that can begin
    // none. So F0 9F 98 at the end gives one, while E0 80 80 gives three, because 80 may not
    // follow E0 and each byte fails alone.
    const std::vector<Row> rows = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"a\x80z", "\"a" + fffd + "z\""},               // no sequence starts with a continuation
        {"\xFF\xC0\xAF", "\"" + fffd + fffd + fffd + "\""}, // nor with these
        {"\xC3(", "\"" + fffd + "(\""},                 // the byte that cuts a sequence short is read again
        {"\xE0\x80\x80", "\"" + fffd + fffd + fffd + "\""}, // overlong
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""}, // a surrogate
        {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""}, // above U+10FFFF
        {"x\xF0\x9F\x98", "\"x" + fffd + "\""},         // cut short by the end
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(textJson(row.text), row.json);
    }
}

TEST(JsonWriterTest, Utf16TextsAreWrittenAsUtf8)
{
    // The low half comes before the high half, so the two do not pair and each becomes its own
    // U+FFFD. In the other order they would be the single character U+10000.
    const std::u16string text = std::u16string(u"caf\u00E9 \U0001F600\n") + char16_t(0xDC00) + char16_t(0xD800) + u"!";
    EXPECT_EQ(written(-1, [&](JsonWriter& json) { json.string(std::u16string_view(text)); }),
              "\"caf\xC3\xA9 \xF0\x9F\x98\x80\\n\xEF\xBF\xBD\xEF\xBF\xBD!\"");
}

TEST(JsonWriterTest, LongUtf16TextsKeepEveryUnit)
{
    // Longer than what the writer takes at a time, with a pair across the
    // first seam and escapes after it.
    std::u16string text(4095, u'a');
    std::string json = "\"" + std::string(4095, 'a');
    for (int i = 0; i < 3000; ++i) {
        text += u"\U0001F600\u20AC\u0001";
        json += "\xF0\x9F\x98\x80\xE2\x82\xAC\\u0001";
    }
    json += '"';
    EXPECT_EQ(written(-1, [&](JsonWriter& json) { json.string(std::u16string_view(text)); }), json);
}

TEST(JsonWriterTest, QuotedTextsAreWrittenAsTheOthers)
{
    for (const int indent : {-1, 2}) {
        SCOPED_TRACE(indent);
        const std::string name = "a\"\x01\xFF";
        // Made once from name and used both as key and as value. The plain calls supply the
        // expected text, so the two routes are held to each other and not to fixed bytes.
        const JsonWriter::Quoted quoted(name);
        EXPECT_EQ(written(indent, [&](JsonWriter& json) { json.beginObject().key(quoted).string(quoted).endObject(); }),
                  written(indent, [&](JsonWriter& json) { json.beginObject().key(name).string(name).endObject(); }));
    }
}

TEST(JsonWriterTest, DeepLinesKeepTheirIndent)
{
    // Deeper than the blanks the writer keeps at hand.
    constexpr int depth = 50;
    std::string expected;
    for (int level = 0; level < depth; ++level)
        expected += std::string(std::size_t(level) * 2, ' ') + "[\n";
    expected += std::string(depth * 2, ' ') + "1";
    for (int level = depth - 1; level >= 0; --level)
        expected += "\n" + std::string(std::size_t(level) * 2, ' ') + "]";
    EXPECT_EQ(written(2,
                      [](JsonWriter& json) {
                          for (int level = 0; level < depth; ++level)
                              json.beginArray();
                          json.number(1);
                          for (int level = 0; level < depth; ++level)
                              json.endArray();
                      }),
              expected);
}

TEST(JsonWriterTest, KeysAreEscapedAsTexts)
{
    EXPECT_EQ(written(-1, [](JsonWriter& json) { json.beginObject().key("a\"\x01\xFF").number(0).endObject(); }),
              "{\"a\\\"\\u0001\xEF\xBF\xBD\":0}");
}

TEST(JsonWriterTest, LongTextsKeepEveryByte)
{
    // Longer than what the writer escapes at a time, with a sequence and
    // escapes across the seams.
    std::string text(4095, 'a');
    std::string json = "\"" + text;
    for (int i = 0; i < 3000; ++i) {
        text += "\xE2\x82\xAC\x01";
        json += "\xE2\x82\xAC\\u0001";
    }
    // The text now ends inside a sequence, and these two bytes together give one replacement.
    text += "\xE2\x82";
    json += "\xEF\xBF\xBD\"";
    EXPECT_EQ(textJson(text), json);
    const std::string plain(200000, 'b');
    EXPECT_EQ(textJson(plain), "\"" + plain + "\"");
}

TEST(JsonWriterTest, SpellsNumbersInTheShortestFormThatReadsBack)
{
    struct Row {
        double value;
        std::string json;
    };
    // A whole double keeps its .0 and negative zero its sign, so the type and value survive
    // reading back. Exponents carry a sign and at least two digits.
    const std::vector<Row> rows = {
        {1.0, "1.0"},        {-0.0, "-0.0"},     {0.1, "0.1"},         {123.456, "123.456"},
        {1e100, "1e+100"},   {1e-5, "1e-05"},    {-2.5e-7, "-2.5e-07"}, {1e16, "1e+16"},
        {5e-324, "5e-324"},  {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(written(-1, [&](JsonWriter& json) { json.number(row.value); }), row.json);
    }
    // The eight-bit types must come out as numbers, not as characters.
    EXPECT_EQ(written(-1,
                      [](JsonWriter& json) {
                          json.beginArray()
                              .number(std::numeric_limits<std::int64_t>::min())
                              .number(std::numeric_limits<std::uint64_t>::max())
                              .number(std::int8_t(-1))
                              .number(std::uint8_t(255))
                              .endArray();
                      }),
              "[-9223372036854775808,18446744073709551615,-1,255]");
}

TEST(JsonWriterTest, PartsOutOfPlaceThrow)
{
    // Each script is valid up to its last call, which breaks one rule: keys belong in objects,
    // values there need a key, a key needs a value, an end must match its begin, and a document
    // holds one value.
    const std::vector<std::function<void(JsonWriter&)>> misplaced = {
        [](JsonWriter& json) { json.key("outside"); },
        [](JsonWriter& json) { json.beginArray().key("in an array"); },
        [](JsonWriter& json) { json.beginObject().null(); },
        [](JsonWriter& json) { json.beginObject().key("a").key("b"); },
        [](JsonWriter& json) { json.beginObject().key("a").endObject(); },
        [](JsonWriter& json) { json.beginArray().endObject(); },
        [](JsonWriter& json) { json.endArray(); },
        [](JsonWriter& json) { json.number(1).number(2); },
        [](JsonWriter& json) { json.beginArray().endArray().null(); },
    };
    for (std::size_t i = 0; i < misplaced.size(); ++i) {
        SCOPED_TRACE(i);
        std::ostringstream out;
        JsonWriter json(out);
        EXPECT_THROW(misplaced[i](json), std::logic_error);
    }
}

// A stream buffer that takes nothing.
class RefusingBuffer : public std::streambuf {
protected:
    // Taking fewer characters than offered makes the stream set its bad bit.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(JsonWriterTest, AFailedWriteShowsOnTheStream)
{
    RefusingBuffer buffer;
    std::ostream out(&buffer);
    {
        JsonWriter json(out);
        json.string("lost");
        EXPECT_TRUE(out.good()); // still buffered
    }
    // The destructor made the write, and its failure shows as the bad bit rather than as an
    // exception.
    EXPECT_TRUE(out.bad());
}

TEST(JsonWriterTest, AStreamThatThrowsFailsTheWriteThatFails)
{
    RefusingBuffer buffer;
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    // string only fills the buffer; flush does the write that fails, and the stream's exception
    // mask turns the bad bit into a throw.
    EXPECT_THROW(
        {
            JsonWriter json(out);
            json.string("lost");
            json.flush();
        },
        std::ios_base::failure);
    // Leaving a writer with text in it, as an exception does, writes it and throws nothing more.
    out.clear();
    EXPECT_THROW(
        {
            JsonWriter json(out);
            json.string("lost");
            throw std::runtime_error("elsewhere");
        },
        std::runtime_error);
    // The bad bit was cleared above, so it shows that the destructor did try to write during
    // unwinding. An exception leaving the destructor there would have ended the program.
    EXPECT_TRUE(out.bad());
}

} // namespace
