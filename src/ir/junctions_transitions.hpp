#pragma once

#include "ir/build_context.hpp"
#include "ir/views.hpp"

#include <tk/ir/ir.hpp>

#include <memory>
#include <string>

namespace TK::il {

// The IR junctions of the state's first junction block, in document order.
template <class B>
void addJunctions(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

// The IR transitions of the state's first transition block, in document order.
template <class B>
void addTransitions(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

// Enters the transition's node in the context (the first entry of an id wins)
// and builds its IR transition; its ends are set after the creation.
std::unique_ptr<TK::ir::Transition::Builder> buildTransition(ChartBuildContext& context,
                                                             const ir::TransitionAdapter<void>& transition);

// What the IR keeps about a transition's label.
struct LabelFacts {
    bool hasCondition = false;        // a '[' anywhere
    bool hasTrigger = false;          // first non-blank character a letter or '_'
    bool hasConditionAction = false;  // a '{' with no '/' before the first '{'
    bool hasTransitionAction = false; // a '{' after the first '/'
    std::u16string conditionString;   // between the first '[' and the last ']' before the first '{'
};

LabelFacts analyseLabel(const std::string& label);

bool hasTransitionAction(const ir::TransitionAdapter<void>& transition);

} // namespace TK::il
