#pragma once

// A JSON document written to a stream as its parts come, never held whole.
//
// The layout is nlohmann::json's dump(indent): with indent < 0 everything on
// one line without blanks; otherwise one line per member or element, indented
// by `indent` blanks per level, "key": value, and empty objects and arrays as
// {} and []. Texts are bytes: control characters are escaped (\n, \t, ... and
// \u00xx in lower case), and what is not UTF-8 becomes U+FFFD, one for each
// byte that starts no sequence and one for each sequence cut short. Doubles
// are spelled as nlohmann spells them (1.0, 1e+100, -0.0).
//
// One document a writer. Keys stand in objects only, before each value
// there; what does not fit this, ends what it did not begin, or follows the
// document, throws std::logic_error.
//
// The text reaches the stream in large pieces, at flush() and at the end; a
// failed write shows on the stream's state (and throws where the stream's
// exceptions say so, except at the end).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace TK::ir {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out, int indent = 2);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    ~JsonWriter();

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    // A text escaped and quoted once, for a key or a text written many times.
    class Quoted {
    public:
        explicit Quoted(std::string_view text);

    private:
        friend class JsonWriter;
        std::string json_;
    };

    // The next member's key; its value follows.
    JsonWriter& key(std::string_view name);
    JsonWriter& key(const Quoted& name);

    JsonWriter& string(std::string_view text);
    JsonWriter& string(const Quoted& text);
    // UTF-16, written as UTF-8; a lone surrogate becomes U+FFFD.
    JsonWriter& string(std::u16string_view text);
    JsonWriter& boolean(bool value);
    JsonWriter& null();
    // A finite double.
    JsonWriter& number(double value);
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JsonWriter& number(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return integer(static_cast<long long>(value));
        else
            return integer(static_cast<unsigned long long>(value));
    }

    // Hands what is buffered to the stream.
    void flush();

private:
    JsonWriter& integer(long long value);
    JsonWriter& integer(unsigned long long value);
    JsonWriter& open(char bracket);
    // Ends what `bracket` began.
    JsonWriter& close(char bracket);
    // The separator and the line before a key in an object or a value
    // elsewhere; std::logic_error where the item does not belong.
    void beforeItem(bool isKey);
    // Room for the separator and the line of an item at depth, and that
    // line, written at `at`.
    char* roomForLine(std::size_t depth);
    void newLine(char* at, std::size_t depth);
    // The ": " (":" without the indent) after a key, in room made for two.
    void afterKey();
    void escaped(std::string_view text);
    // A text of `size` units, quoted, in pieces: writePiece(i, end, out)
    // writes the units from i on to end (a sequence begun before end may end
    // after it) at out, in room for six bytes a unit, and gives the unit it
    // stopped before.
    template <class WritePiece>
    void quoted(std::size_t size, WritePiece writePiece);
    // Where the next `size` bytes go; add them to used_ once written.
    char* room(std::size_t size)
    {
        return buffer_.size() - used_ >= size ? buffer_.data() + used_ : roomAfterFlush(size);
    }
    char* roomAfterFlush(std::size_t size);
    void append(std::string_view text);

    std::ostream& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int indent_;
    // The open objects and arrays, outermost first.
    struct Level {
        char bracket;
        bool filled; // with a member or an element
    };
    std::vector<Level> open_;
    bool afterKey_ = false;
    bool begun_ = false; // the one document has begun
};

} // namespace TK::ir
