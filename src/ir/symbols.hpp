#pragma once

#include "ast/nodes.hpp"
#include "ir/build_context.hpp"
#include "ir/views.hpp"
#include "parser/parse_value.hpp"

#include <qm/zero/model.hpp>
#include <tk/ir/ir.hpp>

#include <cstddef>
#include <memory>

namespace TK::il {

// The state's data and messages, interleaved in document order across all its
// symbol scopes, then its events.
template <class B>
void addSymbolBuilders(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

// The top virtual box has no symbols; its step adds nothing.
void addSymbolBuilders(ChartBuildContext& context, TK::ir::Box::Builder& topVirtualBox);

std::unique_ptr<TK::ir::Data::Builder> buildData(const qm::zero::Model& model, const ir::DataAdapter<void>& data);
std::unique_ptr<TK::ir::Message::Builder> buildMessage(const qm::zero::Model& model,
                                                       const ir::DataAdapter<void>& message);
std::unique_ptr<TK::ir::Event::Builder> buildEvent(const qm::zero::Model& model, const ir::EventAdapter<void>& event);

// The range, initial value, type, bounds and fixed-point properties of a data
// or message symbol.
std::unique_ptr<TK::ir::Variable::Builder> buildVariable(const qm::zero::Model& model,
                                                         const ir::DataAdapter<void>& symbol);

TK::ir::FixPtProps readFixPtProps(const ir::DataAdapter<void>& symbol);

// The array of the symbol's property `key` read as a value text, or null when
// the property is empty or does not parse. The array stays in the value store
// until the library is unloaded; the IR only borrows it.
void* parseNumericProperty(const ast::SymbolHandle& symbol, parser::Typing typing, const char* key);

// How many arrays the value store holds.
std::size_t valueArrayCount();

// From the scope word of the symbol's scope and whether that scope's owner is
// a function.
TK::ir::DataScope dataScopeOf(const ast::SymbolNode& symbol);
TK::ir::MessageScope messageScopeOf(const ast::SymbolNode& symbol);
TK::ir::EventScope eventScopeOf(const ast::SymbolNode& symbol);

// "either", "rising", "falling", "fcncall", compared whole and
// case-sensitively; anything else is "either".
TK::ir::EventTrigger eventTriggerOf(const std::string& text);

} // namespace TK::il
