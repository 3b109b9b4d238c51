#pragma once

#include "ast/nodes.hpp"

#include <functional>

namespace TK::il::ast {

using ChildFilter = std::function<bool(const Child&)>;
using SymbolFilter = std::function<bool(const SymbolHandle&)>;

// The filters that read a node's fields (isBox, isFunction,
// isExclusiveOrParallel and the three symbol tests) create the node of an
// empty handle; the others look only at the child's index.
extern const ChildFilter isState;
extern const ChildFilter isBox;
extern const ChildFilter isFunction;
extern const ChildFilter isExclusiveOrParallel;
extern const ChildFilter isJunctionBlock;
extern const ChildFilter isPortBlock;
extern const ChildFilter isTransitionBlock;
extern const ChildFilter isSymbolScope;
extern const ChildFilter isPropertyBlock;
extern const SymbolFilter isData;
extern const SymbolFilter isMessage;
extern const SymbolFilter isEvent;

} // namespace TK::il::ast
