#pragma once

#include "ast/nodes.hpp"
#include "parser/parse_chart_text.hpp"

#include <boost/optional/optional.hpp>
#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/static_visitor.hpp>

#include <iostream>
#include <sstream>
#include <string>

namespace parse_support {

// Takes over std::cerr's buffer while it lives.
class CerrCapture {
public:
    CerrCapture() : saved_(std::cerr.rdbuf(buffer_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(saved_); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;

    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* saved_;
};

struct Parsed {
    boost::optional<TK::il::ast::ChartHandle> chart;
    std::string errors; // everything written to std::cerr
};

// Parses as the library's entry point does: node ids start again from 1.
inline Parsed parse(const std::string& text)
{
    TK::il::ast::newNodeId(true);
    CerrCapture capture;
    Parsed result;
    result.chart = TK::il::parser::parseChartText(text);
    result.errors = capture.text();
    return result;
}

// A compact, complete rendering of a parsed tree with every node id, e.g.
// "#1 #2 exclusive Top { #3 atomic A; }". Enumerations are written as words.
class TreeDump {
public:
    static std::string chart(const TK::il::ast::ChartHandle& handle)
    {
        const auto& node = handle.get();
        return "#" + std::to_string(node.id) + " " + state(node.root);
    }

    static std::string state(const TK::il::ast::StateHandle& handle)
    {
        static const char* const types[] = {"atomic",   "atomicbox", "box",        "exclusive",    "graphfcn",
                                            "corvixfcn", "parallel", "brindorfcn", "brindorstate", "truthtablefcn"};
        const auto& node = handle.get();
        std::string out = "#" + std::to_string(node.id) + " " + types[node.type] + " " + node.name;
        if (node.children.empty())
            return out + ";";
        out += " {";
        for (const auto& child : node.children)
            out += " " + boost::apply_visitor(ChildDump(), child);
        return out + " }";
    }

private:
    static std::string properties(const TK::il::ast::PropertyList& list)
    {
        std::string out;
        for (const auto& p : list)
            out += (out.empty() ? "" : ";") + p.get().name + "=" + p.get().value;
        return list.empty() ? "" : "{" + out + "}";
    }

    static std::string port(const TK::il::ast::PortHandle& handle)
    {
        static const char* const kinds[] = {"out", "entry", "during", "junction_out",
                                            "in",  "exit",  "reentry", "junction_in"};
        const auto& node = handle.get();
        std::string path;
        for (const auto& name : node.path)
            path += (path.empty() ? "" : ".") + name;
        return "(#" + std::to_string(node.id) + " " + path + " " + kinds[node.kind] + " " + node.label + ")";
    }

    template <typename List, typename Write>
    static std::string list(const char* what, const List& items, Write write)
    {
        std::string out;
        for (const auto& item : items)
            out += (out.empty() ? "" : " ") + write(item.get());
        return std::string(what) + "[" + out + "]";
    }

    struct ChildDump : boost::static_visitor<std::string> {
        std::string operator()(const TK::il::ast::SymbolScopeHandle& handle) const
        {
            static const char* const scopes[] = {"inputs", "locals", "outputs", "parameters"};
            static const char* const kinds[] = {"data", "event", "message"};
            const auto& scope = handle.get();
            return list(scopes[scope.scope], scope.symbols, [](const TK::il::ast::SymbolNode& s) {
                return "#" + std::to_string(s.id) + " " + kinds[s.kind] + " " + s.name + properties(s.properties);
            });
        }
        std::string operator()(const TK::il::ast::StateHandle& handle) const { return state(handle); }
        std::string operator()(const TK::il::ast::JunctionList& block) const
        {
            return list("junctions", block, [](const TK::il::ast::JunctionNode& j) {
                return "#" + std::to_string(j.id) + " " + j.name + properties(j.properties);
            });
        }
        std::string operator()(const TK::il::ast::TransitionList& block) const
        {
            return list("transitions", block, [](const TK::il::ast::TransitionNode& t) {
                return "#" + std::to_string(t.id) + " " + port(t.source) + "->" + port(t.destination) + " \"" +
                       t.label + "\"" + properties(t.properties);
            });
        }
        std::string operator()(const TK::il::ast::PropertyList& block) const
        {
            return "properties" + properties(block);
        }
        std::string operator()(const TK::il::ast::PortList& block) const
        {
            std::string out;
            for (const auto& p : block)
                out += (out.empty() ? "" : " ") + port(p);
            return "ports[" + out + "]";
        }
    };
};

} // namespace parse_support
