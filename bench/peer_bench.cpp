// Side by side with a JSON DOM parser: the realistic chart read by
// parseChartText and built by parseChart, and the same tree written as JSON
// (one object per node, with the fields and enumeration words of the tree,
// ids and back links aside) parsed into a RapidJSON document. The ratios to
// the JSON parse follow the report.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include "ast/node_id.hpp"
#include "parser/parse_chart_text.hpp"
#include "vktk_il/parse_chart.hpp"

#include <boost/variant/apply_visitor.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <string>

namespace {

namespace ast = TK::il::ast;
using bench_charts::Shape;

// Walks the tree and streams it straight into a RapidJSON writer. state() opens an object and
// visits its children; each call operator writes exactly one value into the open "children" array,
// and the one for a nested state recurses through state().
class TreeJson : public boost::static_visitor<void> {
public:
    static std::string of(const ast::ChartHandle& chart)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        TreeJson json(writer);
        writer.StartObject();
        writer.Key("root");
        json.state(chart.get().root.get());
        writer.EndObject();
        // The copy is needed because the buffer ends with this call; passing the size saves a scan
        // for the terminator.
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    void operator()(const ast::SymbolScopeHandle& handle)
    {
        // Both tables are indexed by the enumeration value, so their order must follow the
        // enumerators: a scope of 2 is written as "outputs".
        static const char* const scopes[] = {"inputs", "locals", "outputs", "parameters"};
        static const char* const kinds[] = {"data", "event", "message"};
        const auto& scope = handle.get();
        w_.StartObject();
        field("scope", scopes[scope.scope]);
        list("symbols", scope.symbols, [this](const ast::SymbolNode& symbol) {
            field("kind", kinds[symbol.kind]);
            field("name", symbol.name);
            properties(symbol.properties);
        });
        w_.EndObject();
    }
    void operator()(const ast::StateHandle& handle) { state(handle.get()); }
    void operator()(const ast::JunctionList& block)
    {
        // A junction Fork without properties becomes {"name":"Fork","properties":[]} inside the
        // "junctions" array.
        block_("junctions", block, [this](const ast::JunctionNode& junction) {
            field("name", junction.name);
            properties(junction.properties);
        });
    }
    void operator()(const ast::TransitionList& block)
    {
        block_("transitions", block, [this](const ast::TransitionNode& transition) {
            // A key must be followed at once by its value, which port() supplies as a whole
            // object.
            w_.Key("source");
            port(transition.source.get());
            w_.Key("destination");
            port(transition.destination.get());
            field("label", transition.label);
            properties(transition.properties);
        });
    }
    void operator()(const ast::PropertyList& block)
    {
        w_.StartObject();
        properties(block);
        w_.EndObject();
    }
    void operator()(const ast::PortList& block)
    {
        w_.StartObject();
        w_.Key("ports");
        w_.StartArray();
        // port() opens and closes its own object, so list(), which wraps each item in one, would
        // not fit here.
        for (const auto& p : block)
            port(p.get());
        w_.EndArray();
        w_.EndObject();
    }

private:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    // Private, so that only of() creates a TreeJson, next to the writer it refers to.
    explicit TreeJson(Writer& writer) : w_(writer) {}

    void field(const char* key, const std::string& value)
    {
        w_.Key(key);
        w_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }

    // A list of nodes, each an object of the fields `write` writes.
    template <typename List, typename Write>
    void list(const char* key, const List& items, Write write)
    {
        w_.Key(key);
        w_.StartArray();
        for (const auto& item : items) {
            w_.StartObject();
            write(item.get());
            w_.EndObject();
        }
        w_.EndArray();
    }

    // Wraps list() in an object of its own: a block is an element of the "children" array, where a
    // bare key would not be valid JSON. list() by itself expects an object to be open already.
    template <typename List, typename Write>
    void block_(const char* key, const List& items, Write write)
    {
        w_.StartObject();
        list(key, items, write);
        w_.EndObject();
    }

    // Written as an array of name and value pairs rather than as members of an object, so order
    // and repeated names are kept.
    void properties(const ast::PropertyList& properties)
    {
        list("properties", properties, [this](const ast::PropertyNode& property) {
            field("name", property.name);
            field("value", property.value);
        });
    }

    void port(const ast::PortNode& port)
    {
        // Indexed by the port's kind, the four outgoing kinds before the four incoming ones: 4
        // gives "in".
        static const char* const kinds[] = {"out", "entry", "during", "junction_out",
                                            "in",  "exit",  "reentry", "junction_in"};
        w_.StartObject();
        w_.Key("path");
        w_.StartArray();
        for (const auto& name : port.path)
            w_.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        w_.EndArray();
        field("kind", kinds[port.kind]);
        field("label", port.label);
        w_.EndObject();
    }

    void state(const ast::StateNode& node)
    {
        // Indexed by the state's type, so a new enumerator needs its word at the same position.
        static const char* const types[] = {"atomic",   "atomicbox", "box",        "exclusive",    "graphfcn",
                                            "corvixfcn", "parallel", "brindorfcn", "brindorstate", "truthtablefcn"};
        w_.StartObject();
        field("type", types[node.type]);
        field("name", node.name);
        w_.Key("children");
        w_.StartArray();
        for (const auto& child : node.children)
            boost::apply_visitor(*this, child);
        w_.EndArray();
        w_.EndObject();
    }

    // Refers to the writer local to of(), so it must not be used after that call.
    Writer& w_;
};

// Converts the tree once per size and keeps the text; the returned reference stays valid because a
// std::map does not move its elements when others are added.
const std::string& jsonOf(std::size_t size)
{
    static std::map<std::size_t, std::string> made;
    auto found = made.find(size);
    if (found == made.end()) {
        ast::newNodeId(true);
        // chartOf has already parsed this same text and throws if that fails, so the result is
        // dereferenced below without a test.
        const auto tree = TK::il::parser::parseChartText(bench_charts::chartOf(Shape::realistic, size).text);
        found = made.emplace(size, TreeJson::of(*tree)).first;
    }
    return found->second;
}

// All three benchmarks take their chart from here, so at equal size their times refer to the same
// tree.
const bench_charts::Chart& realistic(const benchmark::State& state)
{
    return bench_charts::chartOf(Shape::realistic, static_cast<std::size_t>(state.range(0)));
}

void readChart(benchmark::State& state)
{
    const auto& chart = realistic(state);
    for (auto _ : state) {
        boost::optional<ast::ChartHandle> parsed;
        state.SetIterationTime(bench_report::timed([&] {
            ast::newNodeId(true);
            parsed = TK::il::parser::parseChartText(chart.text);
        }));
        if (!parsed)
            state.SkipWithError("the generated text does not parse");
    }
    bench_report::setThroughput(state, static_cast<double>(chart.text.size()), static_cast<double>(chart.nodes));
}

void buildChart(benchmark::State& state)
{
    const auto& chart = realistic(state);
    for (auto _ : state) {
        // Each iteration gets a fresh model, created before the clock starts. The context is
        // declared after it and so is destroyed first, both once the time has been recorded.
        const qm::zero::Model model = qm::zero::Model::create();
        TK::ir::Context context;
        state.SetIterationTime(bench_report::timed([&] { context = TK::il::parseChart(model, chart.text); }));
    }
    bench_report::setThroughput(state, static_cast<double>(chart.text.size()), static_cast<double>(chart.nodes));
}

void readJson(benchmark::State& state)
{
    const auto& chart = realistic(state);
    // Fetched before the loop, so that writing the JSON is not timed.
    const std::string& json = jsonOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document document;
        // Parse, unlike ParseInsitu, leaves its input unchanged, so every iteration can read the
        // same cached text.
        state.SetIterationTime(bench_report::timed([&] { document.Parse(json.data(), json.size()); }));
        if (document.HasParseError())
            state.SkipWithError("the tree's JSON does not parse");
    }
    // The bytes are those of the JSON, but the items are the chart's nodes, which keeps items per
    // second comparable across the three benchmarks.
    bench_report::setThroughput(state, static_cast<double>(json.size()), static_cast<double>(chart.nodes));
    // Kept under its own name because setThroughput has stored the JSON's size as "text_bytes",
    // which the scaling lines divide by.
    state.counters["chart_text_bytes"] = static_cast<double>(chart.text.size());
}

} // namespace

int main(int argc, char** argv)
{
    const auto [small, large] = bench_charts::sizesOf(Shape::realistic);
    // make_pair turns the names, literals of different lengths, into const char*, so all three
    // pairs have one type and can share a braced list. Five repetitions give the reporter a median
    // to use for its figures.
    for (const auto& [name, run] : {std::make_pair("parseChartText/realistic", &readChart),
                                    std::make_pair("parseChart/realistic", &buildChart),
                                    std::make_pair("rapidjsonDom/realistic", &readJson)})
        benchmark::RegisterBenchmark(name, run)
            ->Arg(small)
            ->Arg(large)
            ->UseManualTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    // The baseline must equal the part of a registered name before the slash, or no ratio is
    // printed. A parse of 30 ms against 10 ms for the JSON is shown as 3.00 times.
    return bench_report::main(argc, argv, "rapidjsonDom");
}
