/*
 * Writes a syntax tree as JSON by walking it from a machine or chart through its states down to
 * symbols, junctions, transitions and ports. What a node contains is nested inside it, while links
 * back up become an id, a scope word or null, so the walk never turns back on itself. A TreeWriter
 * serves one document: its methods share one JsonWriter, so each value must follow its key and
 * each opened bracket must be closed in order, with finish called last.
 */
#include "tree_json.hpp"

#include "ast/keywords.hpp"

#include <boost/variant/get.hpp>
#include <tk/ir/json_writer.hpp>

#include <map>
#include <ostream>
#include <string>

namespace vktk_tool {

namespace {

namespace ast = TK::il::ast;

using TK::ir::JsonWriter;

// Value-to-word lookup made from a keyword table; a value without a word is
// written as its number.
template <typename Enum>
class Words {
public:
    template <typename Table>
    explicit Words(const Table& table)
    {
        // If a table has several words for one value, the word visited last stays.
        table.for_each([this](const std::string& word, Enum value) { words_[static_cast<int>(value)] = word; });
    }

    // Writes exactly one JSON value, so a call can directly follow key().
    void write(JsonWriter& out, Enum value) const
    {
        const auto found = words_.find(static_cast<int>(value));
        if (found != words_.end())
            out.string(found->second);
        else
            out.number(static_cast<int>(value));
    }

private:
    std::map<int, std::string> words_;
};

// The same port method writes sources, destinations and port blocks, so its lookup needs the words
// of both directions.
ast::PortKindTable allPortKinds()
{
    ast::PortKindTable table;
    ast::addOutPortKinds(table);
    ast::addInPortKinds(table);
    return table;
}

class TreeWriter {
public:
    explicit TreeWriter(std::ostream& out) : stream_(out), out_(out, 2) {}

    void chart(const ast::ChartHandle& handle)
    {
        const ast::ChartNode& node = handle.get();
        out_.beginObject();
        out_.key("id").number(node.id);
        out_.key("root").beginObject();
        stateMembers(node.root);
        out_.endObject();
        out_.endObject();
    }

    // The line feed after the document, and all of it to the stream.
    void finish()
    {
        // The line feed goes to the stream directly, past the JSON writer, so whatever the writer
        // still holds has to be out first.
        out_.flush();
        stream_ << '\n';
    }

    void machine(const ast::MachineHandle& handle)
    {
        // A machine without charts gives an empty array.
        out_.beginObject().key("charts").beginArray();
        for (const auto& chart : handle.get().charts)
            this->chart(chart);
        out_.endArray().endObject();
    }

private:
    // Writes the linked state's id and not the state itself; these links point up the tree, and
    // following them would never end.
    void id(const char* key, const ast::StateHandle* link)
    {
        out_.key(key);
        if (link)
            out_.number(link->get().id);
        else
            out_.null();
    }

    void properties(const ast::PropertyList& list)
    {
        out_.key("properties").beginArray();
        for (const auto& handle : list) {
            out_.beginObject();
            out_.key("name").string(handle.get().name);
            out_.key("value").string(handle.get().value);
            out_.endObject();
        }
        out_.endArray();
    }

    // A node's object up to its owner's id.
    template <typename Node>
    void ownedNode(const Node& node)
    {
        // The object is left open: the caller adds its own members and must call endObject.
        out_.beginObject();
        out_.key("id").number(node.id);
        id("owner", node.owner);
    }

    // The write function has to produce one complete JSON value for each element.
    template <typename List, typename Write>
    void each(const char* key, const List& list, Write write)
    {
        out_.key(key).beginArray();
        for (const auto& handle : list)
            write(handle);
        out_.endArray();
    }

    // Adds members to an object that the caller has opened and will close. That lets chart() use
    // it for the root, and child() put the "child" tag in front. Nested states come back here
    // through child(), so the call depth follows the nesting of the chart.
    void stateMembers(const ast::StateHandle& handle)
    {
        const ast::StateNode& node = handle.get();
        out_.key("id").number(node.id);
        stateTypes_.write(out_.key("type"), node.type);
        out_.key("name").string(node.name);
        out_.key("chart");
        // This link is a pointer to the node itself and not to a handle, so id() cannot write it.
        if (node.chart)
            out_.number(node.chart->id);
        else
            out_.null();
        id("parent", node.parent);
        out_.key("children").beginArray();
        for (const ast::Child& child : node.children)
            this->child(child);
        out_.endArray();
    }

    void child(const ast::Child& child)
    {
        out_.beginObject();
        // The index in the variant chooses the branch, and boost::get by reference throws if the
        // held type differs. The enumerators of ChildIndex must therefore stay in step with the
        // order of the variant's types. The "child" member written first tells a reader which
        // members follow.
        switch (static_cast<ast::ChildIndex>(child.which())) {
        case ast::ChildIndex::symbolScope: {
            const ast::SymbolScopeNode& scope = boost::get<ast::SymbolScopeHandle>(child).get();
            out_.key("child").string("scope");
            id("owner", scope.owner);
            scopes_.write(out_.key("scope"), scope.scope);
            each("symbols", scope.symbols, [this](const auto& h) { symbol(h); });
            break;
        }
        case ast::ChildIndex::state:
            out_.key("child").string("state");
            stateMembers(boost::get<ast::StateHandle>(child));
            break;
        case ast::ChildIndex::junctionBlock:
            out_.key("child").string("junctions");
            each("junctions", boost::get<ast::JunctionList>(child), [this](const auto& h) { junction(h); });
            break;
        case ast::ChildIndex::transitionBlock:
            out_.key("child").string("transitions");
            each("transitions", boost::get<ast::TransitionList>(child), [this](const auto& h) { transition(h); });
            break;
        case ast::ChildIndex::propertyBlock:
            out_.key("child").string("properties");
            // properties() writes its own key, so a block among the children looks the same as the
            // list inside a symbol.
            properties(boost::get<ast::PropertyList>(child));
            break;
        case ast::ChildIndex::portBlock:
            out_.key("child").string("ports");
            each("ports", boost::get<ast::PortList>(child), [this](const auto& h) { port(h); });
            break;
        }
        out_.endObject();
    }

    void symbol(const ast::SymbolHandle& handle)
    {
        const ast::SymbolNode& node = handle.get();
        out_.beginObject();
        out_.key("id").number(node.id);
        symbolKinds_.write(out_.key("kind"), node.kind);
        out_.key("name").string(node.name);
        out_.key("scope");
        // The scope is written as its word, since it serves as a label here; the scope object
        // itself is the one that lists this symbol.
        if (node.scope)
            scopes_.write(out_, node.scope->scope);
        else
            out_.null();
        properties(node.properties);
        out_.endObject();
    }

    void junction(const ast::JunctionHandle& handle)
    {
        const ast::JunctionNode& node = handle.get();
        ownedNode(node);
        out_.key("name").string(node.name);
        properties(node.properties);
        out_.endObject();
    }

    void transition(const ast::TransitionHandle& handle)
    {
        const ast::TransitionNode& node = handle.get();
        ownedNode(node);
        out_.key("source");
        // Each end is a whole port object with an id and owner of its own, not a reference to a
        // port written elsewhere.
        port(node.source);
        out_.key("destination");
        port(node.destination);
        out_.key("label").string(node.label);
        properties(node.properties);
        out_.endObject();
    }

    void port(const ast::PortHandle& handle)
    {
        const ast::PortNode& node = handle.get();
        ownedNode(node);
        // The names stay separate array elements, so no separator has to be chosen or escaped.
        out_.key("path").beginArray();
        for (const std::string& name : node.path)
            out_.string(name);
        out_.endArray();
        portKinds_.write(out_.key("kind"), node.kind);
        out_.key("label").string(node.label);
        out_.endObject();
    }

    std::ostream& stream_;
    JsonWriter out_;
    // The lookups are filled once, when the writer is made, and only read during the walk.
    Words<ast::StateNode::Type> stateTypes_{ast::makeStateTypes()};
    Words<ast::SymbolScopeNode::Scope> scopes_{ast::makeScopeKeywords()};
    Words<ast::SymbolNode::Kind> symbolKinds_{ast::makeSymbolKinds()};
    Words<ast::PortNode::Kind> portKinds_{allPortKinds()};
};

} // namespace

void writeChartJson(std::ostream& out, const ast::ChartHandle& chart)
{
    TreeWriter writer(out);
    writer.chart(chart);
    writer.finish();
}

void writeMachineJson(std::ostream& out, const ast::MachineHandle& machine)
{
    TreeWriter writer(out);
    writer.machine(machine);
    writer.finish();
}

} // namespace vktk_tool
