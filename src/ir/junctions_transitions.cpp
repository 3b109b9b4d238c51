/*
 * Turns the junction and transition nodes of a state into IR builders and hands them to the
 * state's container builder. Each transition goes through buildTransition, which enters its node
 * in the context, derives the label facts by plain character searches, without parsing the label,
 * and copies them into the builder together with the node's properties.
 */
#include "ir/junctions_transitions.hpp"

#include "ir/container_builders.hpp"
#include "ir/properties.hpp"

#include <yb/i18n/ustring.hpp>

#include <cctype>
#include <cstdint>
#include <locale>
#include <string_view>

namespace TK::il {

namespace {

// Each byte becomes one code unit, read as a signed byte and sign-extended.
std::u16string widenBytes(std::string_view bytes)
{
    std::u16string wide;
    wide.reserve(bytes.size());
    // The result has one unit per byte, so it is no UTF-8 decoding: 0x41 becomes 0x0041, while
    // 0xE9 is -23 as a signed byte and becomes 0xFFE9.
    for (const char byte : bytes)
        wide.push_back(static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte))));
    return wide;
}

// Maps a failed search to the length, so that a missing character compares as lying behind every
// real position.
std::size_t positionOr(std::size_t found, std::size_t length)
{
    return found == std::string::npos ? length : found;
}

// The first character that is not white space decides: "  go[x]" gives true, "[x]" false, and a
// label of blanks alone false.
bool startsWithTrigger(const std::string& label)
{
    if (label.empty())
        return false;
    // The facet lives as long as a locale holds it, so keep one.
    const std::locale global;
    const auto& classes = std::use_facet<std::ctype<char>>(global);
    for (const char c : label) {
        if (classes.is(std::ctype_base::space, c))
            continue;
        // std::isalpha is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        return c == '_' || std::isalpha(static_cast<unsigned char>(c)) != 0;
    }
    return false;
}

std::u16string conditionStringOf(const std::string& label)
{
    const std::size_t open = label.find('[');
    if (open == std::string::npos)
        return {};
    const std::size_t action = positionOr(label.find('{'), label.size());
    // A '{' before the first '[' leaves no condition ahead of the condition action.
    if (action < open)
        return {};
    // For "ev[a[1]>0]{x=1;}" the '[' is at 2 and the '{' at 10, so the segment is "[a[1]>0]"; its
    // last ']' is at 7, which leaves "a[1]>0".
    const std::string_view segment = std::string_view(label).substr(open, action - open);
    const std::size_t close = segment.rfind(']');
    // Without a ']' the condition runs to the end of the segment. The segment starts with '[', so
    // `end` is at least 1 and `end - 1` below cannot wrap.
    const std::size_t end = close == std::string_view::npos ? segment.size() : close;
    return widenBytes(segment.substr(1, end - 1));
}

} // namespace

LabelFacts analyseLabel(const std::string& label)
{
    LabelFacts facts;
    const std::size_t length = label.size();
    const std::size_t slash = label.find('/');
    const std::size_t brace = label.find('{');
    facts.hasCondition = label.find('[') != std::string::npos;
    facts.hasTrigger = startsWithTrigger(label);
    // Without a '{' the right side is the length, which no left side exceeds, so the result is
    // false. "{a}/{b}" compares 3 > 0 and gives true, "/{b}" compares 0 > 1 and gives false.
    facts.hasConditionAction = positionOr(slash, length) > positionOr(brace, length);
    // The npos test has to come first: npos + 1 wraps to 0, and the search would then cover the
    // whole label.
    facts.hasTransitionAction = slash != std::string::npos && label.find('{', slash + 1) != std::string::npos;
    facts.conditionString = conditionStringOf(label);
    return facts;
}

bool hasTransitionAction(const ir::TransitionAdapter<void>& transition)
{
    return analyseLabel(transition->label).hasTransitionAction;
}

std::unique_ptr<TK::ir::Transition::Builder> buildTransition(ChartBuildContext& context,
                                                             const ir::TransitionAdapter<void>& transition)
{
    const ast::TransitionNode& node = transition.node();
    // The map is given the address of the handle, so the syntax tree must stay in place while the
    // entry is in use.
    context.transitionNodesById.emplace(node.id, &transition.handle());
    const LabelFacts facts = analyseLabel(node.label);

    auto builder = std::make_unique<TK::ir::Transition::Builder>(context.model);
    builder->doSetZkid(node.id);
    builder->doSetDescription(yb::i18n::to_ustring(getProperty("description", node.properties)));
    builder->doSetLabel(yb::i18n::to_ustring(node.label));
    builder->doSetHasCondition(facts.hasCondition);
    builder->doSetHasTrigger(facts.hasTrigger);
    // A missing property reads as empty text and takes the fallback; text that is no number makes
    // boost::lexical_cast throw and ends the build.
    builder->doSetExecutionOrder(unsignedOr(getProperty("executionOrder", node.properties), 0));
    builder->doSetIsVariant(booleanOr(getProperty("isVariant", node.properties), false));
    builder->doSetHasConditionAction(facts.hasConditionAction);
    builder->doSetHasConditionActionOrComment(facts.hasConditionAction);
    builder->doSetHasTransitionAction(facts.hasTransitionAction);
    builder->doSetHasTransitionActionOrComment(facts.hasTransitionAction);
    builder->doSetHasDbObject(true);
    builder->doSetConditionString(facts.conditionString);
    return builder;
}

template <class B>
void addJunctions(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state)
{
    ir::forEachJunctionNode(state, [&](const ir::JunctionAdapter<void>& junction) {
        auto junctionBuilder = std::make_unique<TK::ir::Junction::Builder>(context.model);
        junctionBuilder->doSetZkid(junction->id);
        junctionBuilder->setInPort(std::make_unique<TK::ir::JunctionInPort::Builder>(context.model));
        // The transitions that leave through this port are put in order later by
        // sortOutTransitions.
        junctionBuilder->setOutPort(std::make_unique<TK::ir::JunctionOutPort::Builder>(context.model));
        junctionBuilder->doSetHistory(isHistoryJunction(junction.handle()));
        junctionBuilder->doSetHasDbObject(true);
        builder.doAddJunctions(std::move(junctionBuilder));
    });
}

template <class B>
void addTransitions(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state)
{
    ir::forEachTransitionNode(state, [&](const ir::TransitionAdapter<void>& transition) {
        builder.doAddTransitions(buildTransition(context, transition));
    });
}

// The template bodies are visible in this source file alone, so other sources link against the
// instantiations made here. A container builder that is not in the list compiles there but fails
// to link.
#define VKTK_IL_INSTANTIATE_JUNCTIONS_TRANSITIONS(Builder)                                          \
    template void addJunctions<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&); \
    template void addTransitions<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&);
VKTK_IL_FOR_EACH_CONTAINER_BUILDER(VKTK_IL_INSTANTIATE_JUNCTIONS_TRANSITIONS)

} // namespace TK::il
