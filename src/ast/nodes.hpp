/*
 * Defines the tree of a machine: charts, each with a root state, whose body is a list of Child
 * variants holding nested states and blocks. Downward links are handles that share ownership and
 * create their node when first read. Upward links are raw pointers, null until linkParents sets
 * them. Nodes that have an id take it from the shared counter as they are created, so ids follow
 * the order of first access.
 */
#pragma once

#include "ast/deferred.hpp"
#include "ast/node_id.hpp"

#include <boost/variant/variant.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TK::il::ast {

// Handles and Child need only these declarations: a shared_ptr may name an incomplete type, and
// get() needs the full one only where it is used.
struct MachineNode;
struct ChartNode;
struct StateNode;
struct SymbolScopeNode;
struct SymbolNode;
struct JunctionNode;
struct TransitionNode;
struct PortNode;
struct PropertyNode;

template <typename T>
using Handle = TK::deferred<T, std::shared_ptr<T>>;

using MachineHandle = Handle<MachineNode>;
using ChartHandle = Handle<ChartNode>;
using StateHandle = Handle<StateNode>;
using SymbolScopeHandle = Handle<SymbolScopeNode>;
using SymbolHandle = Handle<SymbolNode>;
using JunctionHandle = Handle<JunctionNode>;
using TransitionHandle = Handle<TransitionNode>;
using PortHandle = Handle<PortNode>;
using PropertyHandle = Handle<PropertyNode>;

using JunctionList = std::vector<JunctionHandle>;
using TransitionList = std::vector<TransitionHandle>;
using PropertyList = std::vector<PropertyHandle>;
using PortList = std::vector<PortHandle>;

// One element of a state's body. The index order is fixed: the child filters
// and the linking pass dispatch on which().
using Child = boost::variant<SymbolScopeHandle, // 0: scope block
                             StateHandle,       // 1: child state
                             JunctionList,      // 2: junction block
                             TransitionList,    // 3: transition block
                             PropertyList,      // 4: property block
                             PortList>;         // 5: port block

// Must follow the order of Child's alternatives, because linkChild casts which() straight to this
// type.
enum class ChildIndex : int {
    symbolScope = 0,
    state = 1,
    junctionBlock = 2,
    transitionBlock = 3,
    propertyBlock = 4,
    portBlock = 5,
};

struct MachineNode {
    std::vector<ChartHandle> charts;
};

struct ChartNode {
    StateHandle root;
    // With the counter at 0, creating a chart takes id 1 and first reading its root takes 2;
    // linkParents then overwrites the 2 with 0, and the counter stays at 2.
    NodeId id = newNodeId(false);
};

struct StateNode {
    enum Type : std::int32_t {
        atomic = 0,
        atomicbox = 1,
        box = 2,
        exclusive = 3,
        graphfcn = 4,
        corvixfcn = 5,
        parallel = 6,
        brindorfcn = 7,
        brindorstate = 8,
        truthtablefcn = 9,
    };

    // Copying shares the child nodes and repeats the id. Declaring these members also leaves the
    // type without a move constructor, so moving a state copies it.
    StateNode() = default;
    StateNode(const StateNode&) = default;
    StateNode& operator=(const StateNode&) = default;
    // Releases the states below one after another rather than recursively, so
    // that however deep a tree is nested, destroying it needs little stack.
    ~StateNode();

    ChartNode* chart = nullptr;
    // Points at the parent's handle, not its node, and stays null for the root.
    StateHandle* parent = nullptr;
    NodeId id = newNodeId(false);
    Type type = exclusive;
    std::string name;
    std::vector<Child> children;
};

struct SymbolScopeNode {
    enum Scope : std::int32_t {
        inputs = 0,
        locals = 1,
        outputs = 2,
        parameters = 3,
    };

    StateHandle* owner = nullptr;
    Scope scope = locals;
    std::vector<SymbolHandle> symbols;
};

struct SymbolNode {
    enum Kind : std::int32_t {
        data = 0,
        event = 1,
        message = 2,
    };

    NodeId id = newNodeId(false);
    SymbolScopeNode* scope = nullptr;
    Kind kind = data;
    std::string name;
    PropertyList properties;
};

struct JunctionNode {
    NodeId id = newNodeId(false);
    StateHandle* owner = nullptr;
    std::string name;
    PropertyList properties;
};

struct PortNode {
    // Values 0 to 3 have their words in addOutPortKinds, 4 to 7 in addInPortKinds.
    enum Kind : std::int32_t {
        out = 0,
        entry = 1,
        during = 2,
        junction_out = 3,
        in = 4,
        exit = 5,
        reentry = 6,
        junction_in = 7,
    };

    StateHandle* owner = nullptr;
    NodeId id = newNodeId(false);
    std::vector<std::string> path;
    // A destination left at `out` is written without a kind word, since the table for that side
    // lacks it.
    Kind kind = out;
    std::string label;
};

struct TransitionNode {
    StateHandle* owner = nullptr;
    NodeId id = newNodeId(false);
    PortHandle source;
    PortHandle destination;
    std::string label;
    PropertyList properties;
};

struct PropertyNode {
    std::string name;
    std::string value;
};

// graphfcn, corvixfcn and truthtablefcn; brindorfcn is not a function here.
bool isFunctionType(const StateNode& state);

} // namespace TK::il::ast
