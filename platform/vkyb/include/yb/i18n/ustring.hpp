#pragma once

#include <string>

namespace yb::i18n {

// UTF-8 to UTF-16. Each ill-formed part of the input (a stray continuation
// byte, a truncated or overlong sequence, an encoded surrogate, a value above
// U+10FFFF) becomes one U+FFFD per maximal ill-formed subpart.
std::u16string to_ustring(const std::string& text);

} // namespace yb::i18n
