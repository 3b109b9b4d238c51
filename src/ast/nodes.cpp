#include "ast/nodes.hpp"

namespace TK::il::ast {

bool isFunctionType(const StateNode& state)
{
    switch (state.type) {
    case StateNode::graphfcn:
    case StateNode::corvixfcn:
    case StateNode::truthtablefcn:
        return true;
    default:
        return false;
    }
}

} // namespace TK::il::ast
