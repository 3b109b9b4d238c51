/*
 * Decodes UTF-8 in one pass: the lead byte sets the length and the limits of the second byte, the
 * loop gathers six bits from each further byte, and the result goes out as one unit, a surrogate
 * pair or U+FFFD.
 */
#include <yb/i18n/ustring.hpp>

namespace yb::i18n {

namespace {

constexpr char16_t replacement = 0xFFFD;

bool inRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

} // namespace

std::u16string to_ustring(const std::string& text)
{
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit: four bytes make at most two.
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // Length of the sequence and the range of its second byte, which rules
        // out overlong forms, surrogates and values above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t value = 0;
        if (inRange(lead, 0xC2, 0xDF)) {
            length = 2;
            value = lead & 0x1F;
        } else if (inRange(lead, 0xE0, 0xEF)) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (inRange(lead, 0xF0, 0xF4)) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Stray continuation bytes, C0, C1 and F5 to FF start no sequence; each is replaced
            // alone.
            out += replacement;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        // For E2 82 41 the loop takes E2 and 82 and stops at 41 with taken at 2 of 3: one U+FFFD
        // goes out, and 41 is then read as 'A'. The end of the text cuts a sequence short in the
        // same way.
        while (taken < length && i + taken < n) {
            const auto byte = static_cast<unsigned char>(text[i + taken]);
            if (taken == 1 ? !inRange(byte, low, high) : !inRange(byte, 0x80, 0xBF))
                break;
            value = (value << 6) | (byte & 0x3F);
            ++taken;
        }
        i += taken;
        if (taken < length) {
            // The valid prefix read so far is one ill-formed subpart; the byte
            // that broke it starts over.
            out += replacement;
        } else if (value >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give
            // DE00.
            value -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (value >> 10));
            out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            // Cannot be a surrogate, since the limit of 9F after ED stops the loop before one is
            // complete.
            out += static_cast<char16_t>(value);
        }
    }
    return out;
}

} // namespace yb::i18n
