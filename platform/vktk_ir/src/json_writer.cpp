#include <tk/ir/json_writer.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace TK::ir {

namespace {

// What the stream gets at a time, unless one text is longer.
constexpr std::size_t bufferSize = std::size_t(1) << 16;
// What nlohmann gives a double when it spells one.
constexpr std::size_t doubleRoom = 64;

// What a byte below 0x80 needs: nothing or an escape, with its letter (\n)
// or 'u' (\u00xx).
constexpr char plain = 0;

struct ByteClasses {
    char of[0x80];

    constexpr ByteClasses() : of()
    {
        for (int byte = 0; byte < 0x20; ++byte)
            of[byte] = 'u';
        of['\b'] = 'b';
        of['\t'] = 't';
        of['\n'] = 'n';
        of['\f'] = 'f';
        of['\r'] = 'r';
        of['"'] = '"';
        of['\\'] = '\\';
    }
};

constexpr ByteClasses byteClasses;

// A line feed and the blanks of the lines not deeper than it.
struct LineBreak {
    char text[64];

    constexpr LineBreak() : text()
    {
        text[0] = '\n';
        for (std::size_t i = 1; i < sizeof text; ++i)
            text[i] = ' ';
    }
};

constexpr LineBreak lineBreak;

// The high bit of each of the eight bytes of word that needs more than a
// copy (below 0x20, '"', '\\', 0x80 and above); the lowest one set is that
// of the first such byte.
std::uint64_t specialBytes(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t quotes = word ^ (ones * '"');
    const std::uint64_t backslashes = word ^ (ones * '\\');
    const std::uint64_t controls = word - ones * 0x20;
    return ((controls & ~word) | ((quotes - ones) & ~quotes) | ((backslashes - ones) & ~backslashes) | word) & highs;
}

// The length of the UTF-8 sequence that lead starts, with the range its
// second byte must lie in (the rest lie in 80..BF); 0 for a byte that starts
// none. The ranges leave out overlong forms, surrogates and what lies above
// U+10FFFF.
struct Lead {
    int length;
    unsigned char low;
    unsigned char high;
};

Lead leadOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Writes the UTF-8 sequence at bytes[i] to out, or U+FFFD where it is not
// one, and gives where the next one starts: a sequence cut short gives one
// U+FFFD and the byte that cut it is read again; a byte that starts none
// gives one and is dropped.
std::size_t sequence(const unsigned char* bytes, std::size_t size, std::size_t i, char*& out)
{
    const Lead lead = leadOf(bytes[i]);
    std::size_t end = i + 1;
    bool whole = lead.length > 0;
    for (int k = 1; whole && k < lead.length; ++k, ++end) {
        const unsigned char low = k == 1 ? lead.low : 0x80;
        const unsigned char high = k == 1 ? lead.high : 0xBF;
        whole = end < size && bytes[end] >= low && bytes[end] <= high;
    }
    if (whole) {
        std::memcpy(out, bytes + i, end - i);
        out += end - i;
        return end;
    }
    std::memcpy(out, "\xEF\xBF\xBD", 3);
    out += 3;
    return lead.length > 0 ? end - 1 : i + 1;
}

// Writes the escape of a byte below 0x80 that needs one at out, and gives
// where the next byte goes.
char* escape(char* out, unsigned char byte)
{
    static constexpr char hex[] = "0123456789abcdef";
    const char letter = byteClasses.of[byte];
    *out++ = '\\';
    *out++ = letter;
    if (letter == 'u') {
        *out++ = '0';
        *out++ = '0';
        *out++ = hex[byte >> 4];
        *out++ = hex[byte & 0xF];
    }
    return out;
}

} // namespace

JsonWriter::JsonWriter(std::ostream& out, int indent) : out_(out), buffer_(bufferSize), indent_(indent) {}

JsonWriter::~JsonWriter()
{
    // A stream that throws on failure keeps its state for the caller.
    try {
        flush();
    } catch (...) {
    }
}

void JsonWriter::flush()
{
    const std::size_t size = used_;
    used_ = 0;
    if (size != 0)
        out_.write(buffer_.data(), static_cast<std::streamsize>(size));
}

char* JsonWriter::roomAfterFlush(std::size_t size)
{
    flush();
    if (buffer_.size() < size)
        buffer_.resize(size);
    return buffer_.data();
}

void JsonWriter::append(std::string_view text)
{
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
}

char* JsonWriter::roomForLine(std::size_t depth)
{
    return room(1 + (indent_ < 0 ? 0 : std::max(sizeof lineBreak, 1 + depth * static_cast<std::size_t>(indent_))));
}

void JsonWriter::newLine(char* at, std::size_t depth)
{
    const std::size_t size = 1 + depth * static_cast<std::size_t>(indent_);
    if (size <= sizeof lineBreak) {
        // One copy of a fixed size, cheaper than one of the line's.
        std::memcpy(at, lineBreak.text, sizeof lineBreak);
    } else {
        *at = '\n';
        std::memset(at + 1, ' ', size - 1);
    }
    used_ += size;
}

void JsonWriter::beforeItem(bool isKey)
{
    if (afterKey_) {
        if (isKey)
            throw std::logic_error("TK::ir::JsonWriter: a key after a key");
        afterKey_ = false;
        return;
    }
    if (open_.empty()) {
        if (isKey)
            throw std::logic_error("TK::ir::JsonWriter: a key outside an object");
        if (begun_)
            throw std::logic_error("TK::ir::JsonWriter: a second document");
        begun_ = true;
        return;
    }
    Level& level = open_.back();
    if ((level.bracket == '{') != isKey)
        throw std::logic_error(isKey ? "TK::ir::JsonWriter: a key in an array"
                                     : "TK::ir::JsonWriter: a value in an object without its key");
    const std::size_t depth = open_.size();
    char* at = roomForLine(depth);
    if (level.filled) {
        *at++ = ',';
        ++used_;
    }
    level.filled = true;
    if (indent_ >= 0)
        newLine(at, depth);
}

JsonWriter& JsonWriter::open(char bracket)
{
    beforeItem(false);
    *room(1) = bracket;
    ++used_;
    open_.push_back({bracket, false});
    return *this;
}

JsonWriter& JsonWriter::close(char bracket)
{
    if (open_.empty() || open_.back().bracket != bracket || afterKey_)
        throw std::logic_error("TK::ir::JsonWriter: an end without its beginning");
    const bool filled = open_.back().filled;
    open_.pop_back();
    const std::size_t depth = open_.size();
    char* at = roomForLine(depth);
    if (filled && indent_ >= 0) {
        newLine(at, depth);
        at = buffer_.data() + used_;
    }
    *at = bracket == '{' ? '}' : ']';
    ++used_;
    return *this;
}

JsonWriter& JsonWriter::beginObject()
{
    return open('{');
}

JsonWriter& JsonWriter::endObject()
{
    return close('{');
}

JsonWriter& JsonWriter::beginArray()
{
    return open('[');
}

JsonWriter& JsonWriter::endArray()
{
    return close('[');
}

JsonWriter::Quoted::Quoted(std::string_view text)
{
    std::ostringstream json;
    {
        JsonWriter writer(json, -1);
        writer.string(text);
    }
    json_ = json.str();
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    beforeItem(true);
    escaped(name);
    room(2);
    afterKey();
    return *this;
}

JsonWriter& JsonWriter::key(const Quoted& name)
{
    beforeItem(true);
    const std::size_t size = name.json_.size();
    char* at = room(size + 2);
    std::memcpy(at, name.json_.data(), size);
    used_ += size;
    afterKey();
    return *this;
}

void JsonWriter::afterKey()
{
    // The room for both is there after a key.
    char* at = buffer_.data() + used_;
    at[0] = ':';
    at[1] = ' ';
    used_ += indent_ < 0 ? 1 : 2;
    afterKey_ = true;
}

JsonWriter& JsonWriter::string(std::string_view text)
{
    beforeItem(false);
    escaped(text);
    return *this;
}

JsonWriter& JsonWriter::string(const Quoted& text)
{
    beforeItem(false);
    append(text.json_);
    return *this;
}

template <class WritePiece>
void JsonWriter::quoted(std::size_t size, WritePiece writePiece)
{
    // The text goes in pieces, each with room for its units escaped (six
    // bytes for one at most) and the quotes.
    constexpr std::size_t piece = 4096;
    std::size_t i = 0;
    char* out = room(2 + 6 * std::min(size, piece));
    *out++ = '"';
    while (i < size) {
        if (i != 0) {
            used_ = static_cast<std::size_t>(out - buffer_.data());
            out = room(2 + 6 * std::min(size - i, piece));
        }
        i = writePiece(i, std::min(size, i + piece), out);
    }
    *out++ = '"';
    used_ = static_cast<std::size_t>(out - buffer_.data());
}

JsonWriter& JsonWriter::string(std::u16string_view text)
{
    beforeItem(false);
    // Written as UTF-8 while escaped: four bytes at most for a unit that is
    // not escaped, four for a pair.
    const std::size_t size = text.size();
    quoted(size, [&](std::size_t i, std::size_t pieceEnd, char*& out) {
        while (i < pieceEnd) {
            char32_t c = text[i++];
            if (c < 0x80) {
                if (byteClasses.of[c] == plain)
                    *out++ = static_cast<char>(c);
                else
                    out = escape(out, static_cast<unsigned char>(c));
                continue;
            }
            if (c >= 0xD800 && c <= 0xDBFF && i < size && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i] - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD; // a lone surrogate
            }
            if (c < 0x800) {
                *out++ = static_cast<char>(0xC0 | (c >> 6));
            } else {
                if (c < 0x10000) {
                    *out++ = static_cast<char>(0xE0 | (c >> 12));
                } else {
                    *out++ = static_cast<char>(0xF0 | (c >> 18));
                    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                }
                *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        return i;
    });
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value)
{
    beforeItem(false);
    append(value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeItem(false);
    append("null");
    return *this;
}

JsonWriter& JsonWriter::number(double value)
{
    beforeItem(false);
    if (!std::isfinite(value)) {
        append("null");
        return *this;
    }
    // nlohmann's own spelling, without a json value and a string for it.
    char* at = room(doubleRoom);
    used_ = static_cast<std::size_t>(nlohmann::detail::to_chars(at, at + doubleRoom, value) - buffer_.data());
    return *this;
}

JsonWriter& JsonWriter::integer(long long value)
{
    beforeItem(false);
    char* at = room(24);
    used_ = static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - buffer_.data());
    return *this;
}

JsonWriter& JsonWriter::integer(unsigned long long value)
{
    beforeItem(false);
    char* at = room(24);
    used_ = static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - buffer_.data());
    return *this;
}

void JsonWriter::escaped(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    quoted(size, [&](std::size_t i, std::size_t pieceEnd, char*& out) {
        while (i < pieceEnd) {
            // Eight bytes at a time while they are plain; each is copied
            // before it is looked at, the room being there anyway.
            if (pieceEnd - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                std::memcpy(out, &word, 8);
                const std::uint64_t special = specialBytes(word);
                if (special == 0) {
                    i += 8;
                    out += 8;
                    continue;
                }
                const auto run = static_cast<std::size_t>(__builtin_ctzll(special) >> 3);
                i += run;
                out += run;
            }
            const unsigned char byte = bytes[i];
            if (byte >= 0x80)
                i = sequence(bytes, size, i, out);
            else if (byteClasses.of[byte] == plain)
                *out++ = static_cast<char>(bytes[i++]);
            else
                out = escape(out, bytes[i++]);
        }
        return i;
    });
}

} // namespace TK::ir
