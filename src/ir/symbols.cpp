#include "ir/symbols.hpp"

#include "ir/container_builders.hpp"

namespace TK::il {

// Symbols are not built yet: data, messages and events follow.
template <class B>
void addSymbolBuilders(ChartBuildContext&, B&, const ir::StateAdapter<void>&)
{
}

void addSymbolBuilders(ChartBuildContext&, TK::ir::Box::Builder&) {}

#define VKTK_IL_INSTANTIATE_SYMBOLS(Builder) \
    template void addSymbolBuilders<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&);
VKTK_IL_FOR_EACH_CONTAINER_BUILDER(VKTK_IL_INSTANTIATE_SYMBOLS)

} // namespace TK::il
