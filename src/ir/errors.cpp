/*
 * Defines out of line an exception whose text std::runtime_error keeps.
 */
#include "vktk_il/errors.hpp"

namespace TK::il {

UnresolvedTransitionEnd::UnresolvedTransitionEnd(const std::string& message) : std::runtime_error(message) {}

UnresolvedTransitionEnd::~UnresolvedTransitionEnd() = default;

} // namespace TK::il
