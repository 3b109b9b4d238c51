#include "tree_json.hpp"

#include "ast/keywords.hpp"

#include <boost/variant/get.hpp>

#include <map>
#include <ostream>
#include <string>

namespace vktk_tool {

namespace {

namespace ast = TK::il::ast;

// Value-to-word lookup made from a keyword table; a value without a word is
// written as its number.
template <typename Enum>
class Words {
public:
    template <typename Table>
    explicit Words(const Table& table)
    {
        table.for_each([this](const std::string& word, Enum value) { words_[static_cast<int>(value)] = word; });
    }

    Json operator()(Enum value) const
    {
        const auto found = words_.find(static_cast<int>(value));
        return found != words_.end() ? Json(found->second) : Json(static_cast<int>(value));
    }

private:
    std::map<int, std::string> words_;
};

ast::PortKindTable allPortKinds()
{
    ast::PortKindTable table;
    ast::addOutPortKinds(table);
    ast::addInPortKinds(table);
    return table;
}

class TreeWriter {
public:
    Json chart(const ast::ChartHandle& handle) const
    {
        const ast::ChartNode& node = handle.get();
        return Json{{"id", node.id}, {"root", state(node.root)}};
    }

private:
    static Json stateId(const ast::StateHandle* link)
    {
        return link ? Json(link->get().id) : Json(nullptr);
    }

    static Json properties(const ast::PropertyList& list)
    {
        Json out = Json::array();
        for (const auto& handle : list)
            out.push_back(Json{{"name", handle.get().name}, {"value", handle.get().value}});
        return out;
    }

    template <typename List, typename Write>
    static Json each(const List& list, Write write)
    {
        Json out = Json::array();
        for (const auto& handle : list)
            out.push_back(write(handle));
        return out;
    }

    Json state(const ast::StateHandle& handle) const
    {
        const ast::StateNode& node = handle.get();
        Json children = Json::array();
        for (const ast::Child& child : node.children)
            children.push_back(this->child(child));
        return Json{{"id", node.id},
                    {"type", stateTypes_(node.type)},
                    {"name", node.name},
                    {"chart", node.chart ? Json(node.chart->id) : Json(nullptr)},
                    {"parent", stateId(node.parent)},
                    {"children", std::move(children)}};
    }

    Json child(const ast::Child& child) const
    {
        switch (static_cast<ast::ChildIndex>(child.which())) {
        case ast::ChildIndex::symbolScope: {
            const ast::SymbolScopeNode& scope = boost::get<ast::SymbolScopeHandle>(child).get();
            return Json{{"child", "scope"},
                        {"owner", stateId(scope.owner)},
                        {"scope", scopes_(scope.scope)},
                        {"symbols", each(scope.symbols, [this](const auto& h) { return symbol(h); })}};
        }
        case ast::ChildIndex::state: {
            Json out{{"child", "state"}};
            out.update(state(boost::get<ast::StateHandle>(child)));
            return out;
        }
        case ast::ChildIndex::junctionBlock:
            return Json{{"child", "junctions"},
                        {"junctions", each(boost::get<ast::JunctionList>(child), [](const auto& h) {
                             const ast::JunctionNode& node = h.get();
                             return Json{{"id", node.id},
                                         {"owner", stateId(node.owner)},
                                         {"name", node.name},
                                         {"properties", properties(node.properties)}};
                         })}};
        case ast::ChildIndex::transitionBlock:
            return Json{{"child", "transitions"},
                        {"transitions",
                         each(boost::get<ast::TransitionList>(child), [this](const auto& h) { return transition(h); })}};
        case ast::ChildIndex::propertyBlock:
            return Json{{"child", "properties"}, {"properties", properties(boost::get<ast::PropertyList>(child))}};
        case ast::ChildIndex::portBlock:
            return Json{{"child", "ports"},
                        {"ports", each(boost::get<ast::PortList>(child), [this](const auto& h) { return port(h); })}};
        }
        return Json(nullptr);
    }

    Json symbol(const ast::SymbolHandle& handle) const
    {
        const ast::SymbolNode& node = handle.get();
        return Json{{"id", node.id},
                    {"kind", symbolKinds_(node.kind)},
                    {"name", node.name},
                    {"scope", node.scope ? scopes_(node.scope->scope) : Json(nullptr)},
                    {"properties", properties(node.properties)}};
    }

    Json transition(const ast::TransitionHandle& handle) const
    {
        const ast::TransitionNode& node = handle.get();
        return Json{{"id", node.id},
                    {"owner", stateId(node.owner)},
                    {"source", port(node.source)},
                    {"destination", port(node.destination)},
                    {"label", node.label},
                    {"properties", properties(node.properties)}};
    }

    Json port(const ast::PortHandle& handle) const
    {
        const ast::PortNode& node = handle.get();
        return Json{{"id", node.id},
                    {"owner", stateId(node.owner)},
                    {"path", node.path},
                    {"kind", portKinds_(node.kind)},
                    {"label", node.label}};
    }

    Words<ast::StateNode::Type> stateTypes_{ast::makeStateTypes()};
    Words<ast::SymbolScopeNode::Scope> scopes_{ast::makeScopeKeywords()};
    Words<ast::SymbolNode::Kind> symbolKinds_{ast::makeSymbolKinds()};
    Words<ast::PortNode::Kind> portKinds_{allPortKinds()};
};

} // namespace

Json chartJson(const ast::ChartHandle& chart)
{
    return TreeWriter().chart(chart);
}

Json machineJson(const ast::MachineHandle& machine)
{
    const TreeWriter writer;
    Json charts = Json::array();
    for (const auto& chart : machine.get().charts)
        charts.push_back(writer.chart(chart));
    return Json{{"charts", std::move(charts)}};
}

void writeJson(std::ostream& out, const Json& json)
{
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

} // namespace vktk_tool
