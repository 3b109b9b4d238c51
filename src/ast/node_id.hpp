#pragma once

#include <cstdint>

namespace TK::il::ast {

using NodeId = std::uint32_t;

// The process-wide counter behind every node id. Plain on purpose: one parse
// runs at a time in a process.
extern NodeId nodeIdCounter;

// Advances the counter and returns the new value.
NodeId nextNodeId();

// With reset, sets the counter back to 0 and returns 0; otherwise nextNodeId().
NodeId newNodeId(bool reset);

} // namespace TK::il::ast
