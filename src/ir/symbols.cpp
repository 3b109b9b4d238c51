/*
 * Turns the data, message and event symbols of a state into IR builders. addSymbolBuilders walks
 * the data and messages and then the events, and hands one filled builder per symbol to the
 * container's builder. Data and messages share startVariableSymbol and, through it, buildVariable,
 * which parses value texts into numeric arrays; events carry no variable. The arrays are owned by
 * valueArrayStore while the builders receive raw pointers, so the store has to outlive the IR.
 * Numbers and flags go through the throwing conversions of properties.hpp, so a malformed text
 * ends the build of its symbol with an exception.
 */
#include "ir/symbols.hpp"

#include "ir/container_builders.hpp"
#include "ir/data_types.hpp"
#include "ir/ports.hpp"
#include "ir/properties.hpp"

#include <yb/i18n/ustring.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace TK::il {

namespace {

// Every array made from a property value. The IR keeps raw pointers to them,
// so none is released before the library is unloaded. Nothing looks an array
// up in it, so it is kept in the order the arrays were made: an ordered set
// would spend a tree node and a search on every array.
std::vector<parser::NumericArray> valueArrayStore;

// An absent or empty flag reads as false, while a text such as "yes" makes toBoolean throw
// boost::bad_lexical_cast.
bool flagOf(const ast::PropertyList& properties, const char* key)
{
    return booleanOr(getProperty(key, properties), false);
}

// Messages and events share the scope numbers; the owner plays no part.
std::int32_t plainScopeOf(const ast::SymbolNode& symbol)
{
    // A symbol without a scope counts as a local one and gets 1. The switch has no default, so a
    // scope word matched by no case drops out to the 0 below.
    switch (symbol.scope != nullptr ? symbol.scope->scope : ast::SymbolScopeNode::locals) {
    case ast::SymbolScopeNode::inputs:
        return 2;
    case ast::SymbolScopeNode::locals:
        return 1;
    case ast::SymbolScopeNode::outputs:
    case ast::SymbolScopeNode::parameters:
        return 3;
    }
    return 0;
}

using DataImpl = TK::ir::Data::Impl::BuilderImpl;

struct DataFlag {
    const char* key;
    void (DataImpl::*set)(const bool&);
};

// Read and set one after the other, in this order.
constexpr DataFlag dataFlags[] = {
    {"isTunable", &DataImpl::doSetIsTunable},
    {"isModelOutput", &DataImpl::doSetIsModelOutput},
    {"saveToWorkspace", &DataImpl::doSetSaveToWorkspace},
    {"isMappedToSubchart", &DataImpl::doSetIsMappedToSubchart},
    {"isMappedToActionSubsysOutput", &DataImpl::doSetIsMappedToActionSubsysOutput},
    {"hasOutputState", &DataImpl::doSetHasOutputState},
    {"isParentedByActionState", &DataImpl::doSetIsParentedByActionState},
};

// What data and messages begin with: zkId, number, name, description and
// the variable.
template <class B>
std::unique_ptr<B> startVariableSymbol(const qm::zero::Model& model, const ir::DataAdapter<void>& symbol)
{
    const ast::SymbolNode& node = symbol.node();
    auto builder = std::make_unique<B>(model);
    builder->doSetZkid(node.id);
    // A missing number becomes 0. The text "-1" is accepted and gives 4294967295, because
    // toUnsigned negates modulo 2^32.
    builder->doSetNumber(unsignedOr(getProperty("number", node.properties), 0));
    // The qualified name picks the Symbol base's doSetName even where a more derived builder
    // declares its own, and it bypasses virtual dispatch.
    builder->TK::ir::Symbol::Impl::BuilderImpl::doSetName(yb::i18n::to_ustring(node.name));
    builder->doSetDescription(yb::i18n::to_ustring(getProperty("description", node.properties)));
    builder->doSetVariable(buildVariable(model, symbol));
    return builder;
}

} // namespace

std::size_t valueArrayCount()
{
    // The count does not fall while the library is loaded, since keepArray is the one place that
    // changes the store and it only appends.
    return valueArrayStore.size();
}

namespace {

void* keepArray(parser::NumericArray array)
{
    // Read before the move, after which `array` no longer has to hold the pointer. When the vector
    // grows it moves the owning handles, not the arrays, so pointers handed out earlier stay
    // valid.
    qxArray_tag* raw = array.get();
    // A text that does not parse leaves nothing to keep.
    if (raw != nullptr)
        valueArrayStore.push_back(std::move(array));
    return raw;
}

} // namespace

void* parseNumericProperty(const ast::SymbolHandle& symbol, parser::Typing typing, const char* key)
{
    const std::string& text = getProperty(key, symbol.get().properties);
    // An empty text is answered here, so the parser does not see it and the store does not grow.
    if (text.empty())
        return nullptr;
    return keepArray(parser::parseValue(text, typing));
}

TK::ir::DataScope dataScopeOf(const ast::SymbolNode& symbol)
{
    using TK::ir::DataScope;
    const ast::SymbolScopeNode* scope = symbol.scope;
    // A scope without an owner counts as lying outside a function. Ownership by a function changes
    // just the input and output cases: "inputs" gives FunctionInput there and Input elsewhere,
    // while locals and parameters map the same way in both.
    const bool inFunction = scope != nullptr && scope->owner != nullptr && ast::isFunctionType(scope->owner->get());
    switch (scope != nullptr ? scope->scope : ast::SymbolScopeNode::locals) {
    case ast::SymbolScopeNode::inputs:
        return inFunction ? DataScope::FunctionInput : DataScope::Input;
    case ast::SymbolScopeNode::locals:
        return DataScope::Local;
    case ast::SymbolScopeNode::outputs:
        return inFunction ? DataScope::FunctionOutput : DataScope::Output;
    case ast::SymbolScopeNode::parameters:
        return DataScope::Parameter;
    }
    return DataScope::Unknown;
}

TK::ir::MessageScope messageScopeOf(const ast::SymbolNode& symbol)
{
    // The cast relies on MessageScope using the numbers of plainScopeOf: 1 for locals, 2 for
    // inputs, 3 for outputs and parameters. EventScope below relies on the same numbers.
    return TK::ir::MessageScope(plainScopeOf(symbol));
}

TK::ir::EventScope eventScopeOf(const ast::SymbolNode& symbol)
{
    return TK::ir::EventScope(plainScopeOf(symbol));
}

TK::ir::EventTrigger eventTriggerOf(const std::string& text)
{
    using TK::ir::EventTrigger;
    static const std::pair<const char*, EventTrigger> triggers[] = {
        {"either", EventTrigger::Either},
        {"rising", EventTrigger::Rising},
        {"falling", EventTrigger::Falling},
        {"fcncall", EventTrigger::FunctionCall},
    };
    for (const auto& [word, trigger] : triggers)
        if (text == word)
            return trigger;
    // An event without a trigger property also ends here, as its text is empty and matches no
    // word.
    return EventTrigger::Either;
}

TK::ir::FixPtProps readFixPtProps(const ir::DataAdapter<void>& symbol)
{
    const ast::PropertyList& properties = symbol->properties;
    TK::ir::FixPtProps props{};
    props.isSigned = booleanOr(getProperty("isSigned", properties), false);
    props.wordLength = unsignedOr(getProperty("wordLength", properties), 0);
    props.bias = doubleOr(getProperty("bias", properties), 0.0);
    // The fallback slope is 1 and not 0, so that together with exponent 0 and bias 0 an unscaled
    // symbol keeps its value.
    props.slope = doubleOr(getProperty("slope", properties), 1.0);
    props.exponent = signedOr(getProperty("exponent", properties), 0);
    props.reserved = 0;
    props.isScaledDouble = booleanOr(getProperty("isScaledDouble", properties), false);
    return props;
}

std::unique_ptr<TK::ir::Variable::Builder> buildVariable(const qm::zero::Model& model,
                                                         const ir::DataAdapter<void>& symbol)
{
    const ast::SymbolHandle& handle = symbol.handle();
    const ast::PropertyList& properties = symbol->properties;
    auto builder = std::make_unique<TK::ir::Variable::Builder>(model);
    // Arrays enter the store in the order minimum, maximum, initial value as defined, initial
    // value as double. A symbol whose three texts all parse thus adds up to four.
    builder->doSetRangeMinimumAsDefined(parseNumericProperty(handle, parser::asDefined, "min"));
    builder->doSetRangeMaximumAsDefined(parseNumericProperty(handle, parser::asDefined, "max"));
    // The initial value gives two arrays, as defined and as double, from one
    // parse of its text. A text that does not parse is read again for the
    // second, which prints its diagnostic again.
    const std::string& value = getProperty("value", properties);
    std::optional<ast::ValueNode> initialValue;
    if (!value.empty())
        initialValue = parser::readValue(value);
    builder->doSetInitialValueAsDefined(initialValue ? keepArray(parser::toArray(*initialValue, parser::asDefined))
                                                     : nullptr);
    builder->doSetInitialValueText(yb::i18n::to_ustring(value));
    // Stays false even for an empty value; the next call is the one that reports emptiness.
    builder->doSetIsCompiledInitialValueEmpty(false);
    // Tells two null initial values apart: an empty text gives null and true here, a text that
    // does not parse gives null and false, with its wording kept by doSetInitialValueText.
    builder->doSetIsInitialValueFieldEmpty(value.empty());
    builder->doSetIsInitFromWorkspace(false);
    builder->doSetParamIndexForInitFromWorkspace(0);
    builder->doSetIsComplex(false);
    builder->doSetDataType(dataTypeOf(getProperty("type", properties)));
    builder->doSetIsInitValScalar(false);
    builder->doSetIsStringType(false);

    // "min" and "max" again, now as plain numbers: a text the value reader
    // took may still be rejected here.
    TK::ir::DataBounds bounds;
    // A missing limit means unbounded on that side: "min" of "5" without a "max" gives 5 to
    // infinity. A rejected text throws here, after the arrays above have already gone into the
    // store.
    bounds.setMin(doubleOr(getProperty("min", properties), -std::numeric_limits<double>::infinity()));
    bounds.setMax(doubleOr(getProperty("max", properties), std::numeric_limits<double>::infinity()));
    builder->doSetUserDefinedBounds(bounds);

    const bool isFixedPointType = flagOf(properties, "isFixedPointType");
    const bool isInitValueFixPt = flagOf(properties, "isInitValueFixPt");
    builder->doSetIsFixedPointType(isFixedPointType);
    builder->doSetIsInitValueFixpt(isInitValueFixPt);
    // Both flags are needed. Otherwise readFixPtProps is not called, and a malformed "wordLength"
    // or "slope" goes unnoticed instead of throwing.
    if (isFixedPointType && isInitValueFixPt)
        builder->doSetInitValueFixptProps(readFixPtProps(symbol));
    // For an empty text both arrays are null: initialValue is unset, and parseNumericProperty
    // returns before parsing.
    builder->doSetInitialValueAsDouble(initialValue ? keepArray(parser::toArray(*initialValue, parser::asDouble))
                                                    : parseNumericProperty(handle, parser::asDouble, "value"));
    return builder;
}

std::unique_ptr<TK::ir::Data::Builder> buildData(const qm::zero::Model& model, const ir::DataAdapter<void>& data)
{
    const ast::SymbolNode& node = data.node();
    auto builder = startVariableSymbol<TK::ir::Data::Builder>(model, data);
    builder->doSetScope(dataScopeOf(node));
    // The setters are called through pointers to members of the data builder's base, so a further
    // plain flag needs just a row in dataFlags.
    for (const DataFlag& flag : dataFlags)
        ((*builder).*flag.set)(flagOf(node.properties, flag.key));
    builder->doSetHasDbObject(true);
    builder->doSetIsIncludedInStateConfig(flagOf(node.properties, "isIncludedInStateConfig"));
    return builder;
}

std::unique_ptr<TK::ir::Message::Builder> buildMessage(const qm::zero::Model& model,
                                                       const ir::DataAdapter<void>& message)
{
    auto builder = startVariableSymbol<TK::ir::Message::Builder>(model, message);
    builder->doSetScope(messageScopeOf(message.node()));
    builder->doSetHasDbObject(true);
    return builder;
}

std::unique_ptr<TK::ir::Event::Builder> buildEvent(const qm::zero::Model& model, const ir::EventAdapter<void>& event)
{
    const ast::SymbolNode& node = event.node();
    // Converted once because it is used twice: an event "go" gets the name "go" and the enum
    // string "event_go".
    const std::u16string name = yb::i18n::to_ustring(node.name);
    auto builder = std::make_unique<TK::ir::Event::Builder>(model);
    builder->doSetZkid(node.id);
    builder->TK::ir::Symbol::Impl::BuilderImpl::doSetName(name);
    // An event's own "description" is never read.
    builder->doSetDescription(u"TK::il::EventAdapter: No event description");
    builder->doSetScope(eventScopeOf(node));
    builder->doSetNumber(unsignedOr(getProperty("number", node.properties), 0));
    builder->doSetEnumString(u"event_" + name);
    builder->doSetTrigger(eventTriggerOf(getProperty("trigger", node.properties)));
    builder->doSetHasDbObject(true);
    return builder;
}

template <class B>
void addSymbolBuilders(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state)
{
    ir::forEachData(state, [&](const ir::DataAdapter<void>& symbol) {
        // Whatever is not a message is built as data, so the range passed in must hold no events;
        // those are added by the second walk below.
        if (symbol->kind != ast::SymbolNode::message) {
            builder.doAddSymbols(buildData(context.model, symbol));
        } else if constexpr (hasTypedAdders<B>) {
            // The discarded branch of the `if constexpr` is not instantiated, which lets container
            // builders without a templated addSymbols compile too.
            builder.template addSymbols<TK::ir::Message::Builder>(buildMessage(context.model, symbol));
        } else {
            builder.doAddSymbols(buildMessage(context.model, symbol));
        }
    });
    ir::forEachEvent(state, [&](const ir::EventAdapter<void>& event) {
        builder.doAddSymbols(buildEvent(context.model, event));
    });
}

// Takes two parameters where the template takes three, so the two do not compete in overload
// resolution.
void addSymbolBuilders(ChartBuildContext&, TK::ir::Box::Builder&) {}

// The template's body is visible in this source file alone, so a builder type missing from the
// list would compile in its callers and then fail to link.
#define VKTK_IL_INSTANTIATE_SYMBOLS(Builder) \
    template void addSymbolBuilders<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&);
VKTK_IL_FOR_EACH_CONTAINER_BUILDER(VKTK_IL_INSTANTIATE_SYMBOLS)

} // namespace TK::il
