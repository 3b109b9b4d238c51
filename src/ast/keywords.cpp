/*
 * Builds the tables that pair each chart-text word with its enumerator. Three functions return a
 * filled table, while the port functions add to a table the caller holds. ChartGenerator inverts
 * the same tables, so a word changed here also changes the text it writes.
 */
#include "ast/keywords.hpp"

namespace TK::il::ast {

StateTypeTable makeStateTypes()
{
    StateTypeTable table;
    // The order of the add calls does not matter for words that share a beginning: "atomicbox" is
    // matched whole although "atomic" is added first.
    table.add("atomic", StateNode::atomic)("atomicbox", StateNode::atomicbox)("box", StateNode::box)(
        "exclusive", StateNode::exclusive)("graphfcn", StateNode::graphfcn)("corvixfcn", StateNode::corvixfcn)(
        "parallel", StateNode::parallel)("brindorfcn", StateNode::brindorfcn)(
        "brindorstate", StateNode::brindorstate)("truthtablefcn", StateNode::truthtablefcn);
    return table;
}

ScopeTable makeScopeKeywords()
{
    ScopeTable table;
    table.add("inputs", SymbolScopeNode::inputs)("locals", SymbolScopeNode::locals)(
        "outputs", SymbolScopeNode::outputs)("parameters", SymbolScopeNode::parameters);
    return table;
}

SymbolKindTable makeSymbolKinds()
{
    SymbolKindTable table;
    table.add("data", SymbolNode::data)("event", SymbolNode::event)("message", SymbolNode::message);
    return table;
}

void addOutPortKinds(PortKindTable& table)
{
    table.add("entry", PortNode::entry)("during", PortNode::during)("out", PortNode::out)(
        "junction_out", PortNode::junction_out);
}

void addInPortKinds(PortKindTable& table)
{
    table.add("reentry", PortNode::reentry)("exit", PortNode::exit)("in", PortNode::in)(
        "junction_in", PortNode::junction_in);
}

} // namespace TK::il::ast
