#include "generator/generate.hpp"

#include "generator/chart_generator.hpp"
#include "generator/machine_generator.hpp"
#include "generator/tentative.hpp"

#include <boost/spirit/home/karma/char/char.hpp>
#include <boost/spirit/home/karma/generate.hpp>

#include "vktk_il/errors.hpp"

#include <boost/variant/get.hpp>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace TK::il::generator {

namespace {

using Sink = TextSink;

// The generator recurses once per nested state. A tree built by other code
// may be nested deeper than the reader accepts, or even hold its own state
// below itself; such a tree is refused (it could not be read back either),
// without touching its empty handles.
bool withinNestingLimit(const ast::ChartHandle& chart)
{
    if (chart.empty() || chart.get().root.empty())
        return true;
    struct Frame {
        const ast::StateNode* state;
        std::size_t depth;
        std::size_t next; // the next child to look at
    };
    std::vector<Frame> path{{&chart.get().root.get(), 1, 0}};
    std::unordered_map<const ast::StateNode*, std::size_t> onPath{{path.back().state, 1}};
    // The greatest depth at which a state's whole subtree was found within the limit.
    std::unordered_map<const ast::StateNode*, std::size_t> cleared;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.state->children.size()) {
            cleared[frame.state] = std::max(cleared[frame.state], frame.depth);
            onPath.erase(frame.state);
            path.pop_back();
            continue;
        }
        const auto* child = boost::get<ast::StateHandle>(&frame.state->children[frame.next++]);
        if (child == nullptr)
            continue;
        const std::size_t depth = frame.depth + 1;
        if (depth > maxStateNesting)
            return false;
        if (child->empty())
            continue; // written as a leaf
        const ast::StateNode* state = &child->get();
        if (onPath.count(state) != 0)
            return false;
        const auto seen = cleared.find(state);
        if (seen != cleared.end() && seen->second >= depth)
            continue;
        onPath.emplace(state, depth);
        path.push_back({state, depth, 0});
    }
    return true;
}

bool withinNestingLimit(const ast::MachineHandle& machine)
{
    if (machine.empty())
        return true;
    for (const auto& chart : machine.get().charts)
        if (!withinNestingLimit(chart))
            return false;
    return true;
}

// The delimiter is written only after the start rule: its rules have none.
template <typename Generator, typename Handle>
boost::optional<std::string> generateText(const Handle& handle)
{
    if (!withinNestingLimit(handle))
        return boost::none;
    const Generator generator;
    std::string text;
    Sink sink(text);
    if (!boost::spirit::karma::generate_delimited(sink, generator, boost::spirit::karma::lit(' '), handle))
        return boost::none;
    return text;
}

} // namespace

boost::optional<std::string> generateChartText(const ast::ChartHandle& chart)
{
    return generateText<ChartGenerator<Sink>>(chart);
}

boost::optional<std::string> generateMachineText(const ast::MachineHandle& machine)
{
    return generateText<MachineGenerator<Sink>>(machine);
}

} // namespace TK::il::generator
