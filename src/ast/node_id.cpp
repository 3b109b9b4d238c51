/*
 * Hands out ids by pre-increment, so the first one after a reset is 1.
 */
#include "ast/node_id.hpp"

namespace TK::il::ast {

NodeId nodeIdCounter = 0;

NodeId nextNodeId()
{
    return ++nodeIdCounter;
}

NodeId newNodeId(bool reset)
{
    if (reset) {
        nodeIdCounter = 0;
        return 0;
    }
    return nextNodeId();
}

} // namespace TK::il::ast
