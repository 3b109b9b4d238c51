#pragma once

#include "ir/build_context.hpp"
#include "ir/views.hpp"

namespace TK::il {

// The state's data and messages, interleaved in document order across all its
// symbol scopes, then its events.
template <class B>
void addSymbolBuilders(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

// The top virtual box has no symbols; its step adds nothing.
void addSymbolBuilders(ChartBuildContext& context, TK::ir::Box::Builder& topVirtualBox);

} // namespace TK::il
