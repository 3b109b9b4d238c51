/*
 * Describes the chart model as preprocessor tables that yield no code until something expands them
 * with macros of its own. The CHILD and LIST rows form an ownership tree: a Context holds a box
 * and a chart, the chart holds a state, and containers hold ports, symbols, junctions, transitions
 * and further containers. LINK rows cut across that tree and are set after creation, when both
 * ends exist. A class also has the fields of its bases, so a row added to Object reaches every
 * state, port, transition and symbol. Field names become parts of identifiers that hand-written
 * code uses, so renaming a row means changing those uses too.
 */
#pragma once

// The IR classes and their fields, declared once. Everything else of a class
// (its builder's doSet/doAdd functions and set bits, the created element's
// storage and getters, the creation of its children, its reference
// bookkeeping and its JSON dump) is generated from these tables by
// tk/ir/detail/generate.hpp.
//
// TK_IR_CLASSES(ABSTRACT, CONCRETE) lists the classes, bases first:
//     ABSTRACT(Name, Base)         a class without a builder of its own
//     CONCRETE(Name, Base, Mixin)  a class with Name::Builder; Mixin<Name::Builder>
//                                  is the builder's typed-adder base
//
// TK_IR_FIELDS_<Name>(VALUE, CHILD, LIST, LINK, EXTRA) lists the fields that
// the class adds to its base, in declaration order:
//     VALUE(Field, Type)           doSetField(const Type&), getField()
//     CHILD(Field, Type, Place)    doSetField(std::unique_ptr<ModelElement::Builder>) of a
//                                  builder of a Type; getField() gives the created Type
//     LIST(Field, Type, Place)     doAddField(std::unique_ptr<ModelElement::Builder>);
//                                  getField() gives a ReferenceCollection<Type>
//     LINK(Field, Type, Setter)    set after the creation: setField(const Type&), getField();
//                                  Setter is plain (generated) or custom (written by hand)
//     EXTRA(Name)                  state written by hand; the class defines
//                                  visitName() and forgetName()
// Place names a child by its place in the dump's refs ("in", "variable", ...);
// nullptr when the child is named by its zkId.

#define TK_IR_CLASSES(ABSTRACT, CONCRETE)                                   \
    ABSTRACT(Object, Element)                                               \
    ABSTRACT(Container, Object)                                             \
    ABSTRACT(State, Container)                                              \
    CONCRETE(ExclusiveState, State, Container::Impl::BuilderBase)           \
    CONCRETE(ParallelState, State, Container::Impl::BuilderBase)            \
    CONCRETE(AtomicSubchart, State, Container::Impl::BuilderBase)           \
    CONCRETE(BrindorState, State, Container::Impl::BuilderBase)             \
    CONCRETE(Box, Container, Container::Impl::BuilderBase)                  \
    CONCRETE(AtomicBox, Box, Container::Impl::BuilderBase)                  \
    CONCRETE(GraphicalFunction, Container, Container::Impl::BuilderBase)    \
    CONCRETE(TruthTableFunction, Container, Container::Impl::BuilderBase)   \
    CONCRETE(CorvixFunction, Container, Container::Impl::BuilderBase)       \
    CONCRETE(BrindorFunction, Container, Container::Impl::BuilderBase)      \
    ABSTRACT(Port, Object)                                                  \
    ABSTRACT(InPort, Port)                                                  \
    ABSTRACT(OutPort, Port)                                                 \
    CONCRETE(ContainerInPort, InPort, ContainerInPort::Impl::BuilderBase)   \
    CONCRETE(ContainerExitPort, InPort, ContainerExitPort::Impl::BuilderBase) \
    CONCRETE(ContainerReentryPort, InPort, detail::NoBuilderBase)           \
    CONCRETE(JunctionInPort, InPort, detail::NoBuilderBase)                 \
    CONCRETE(ContainerOutPort, OutPort, ContainerOutPort::Impl::BuilderBase) \
    CONCRETE(ContainerEntryPort, OutPort, ContainerEntryPort::Impl::BuilderBase) \
    CONCRETE(ContainerDuringPort, OutPort, detail::NoBuilderBase)           \
    CONCRETE(JunctionOutPort, OutPort, detail::NoBuilderBase)               \
    CONCRETE(Junction, Object, Junction::Impl::BuilderBase)                 \
    CONCRETE(Transition, Object, detail::NoBuilderBase)                     \
    ABSTRACT(Symbol, Object)                                                \
    CONCRETE(Data, Symbol, detail::NoBuilderBase)                           \
    CONCRETE(Message, Symbol, detail::NoBuilderBase)                        \
    CONCRETE(Event, Symbol, detail::NoBuilderBase)                          \
    CONCRETE(Variable, Element, detail::NoBuilderBase)                      \
    CONCRETE(Chart, Element, detail::NoBuilderBase)                         \
    CONCRETE(Context, Element, detail::NoBuilderBase)

// Variable, Chart and Context derive from Element directly, so they have none of these fields and
// no getZkid(). Zkid is the key under which Chart's object map files an object, read through
// getZkid(). ChartLink is the chart_ handle that setChart() fills after creation, so it has no
// doSet function and no set bit in the builder.
#define TK_IR_FIELDS_Object(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(Zkid, unsigned int)                                \
    VALUE(Number, unsigned int)                              \
    VALUE(Description, std::u16string)                       \
    VALUE(HasDbObject, bool)                                 \
    EXTRA(ChartLink)

// The order in which ports are added matters: getDefaultInPort() and its three siblings return the
// front of their collection. With in ports A and then B added, the default is A; once setParent()
// takes A away, it is B. The four port lists are the ones setParent() can move ports between,
// while the during and reentry ports are single children and make it throw std::invalid_argument.
// The typed adders and getDefault functions in ir.hpp spell out names such as doAddInPorts and
// m_InPorts, so these rows cannot be renamed alone.
#define TK_IR_FIELDS_Container(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(Name, std::u16string)                                 \
    VALUE(ActionLanguage, ActionLanguage)                       \
    LIST(InPorts, ContainerInPort, "in")                        \
    LIST(OutPorts, ContainerOutPort, "out")                     \
    LIST(ExitPorts, ContainerExitPort, "exit")                  \
    LIST(EntryPorts, ContainerEntryPort, "entry")               \
    CHILD(DuringPort, ContainerDuringPort, "during")            \
    CHILD(ReentryPort, ContainerReentryPort, "reentry")         \
    LIST(Symbols, Symbol, nullptr)                              \
    LIST(Containers, Container, nullptr)                        \
    LIST(Junctions, Junction, nullptr)                          \
    LIST(Transitions, Transition, nullptr)

// These rows sit here and not in Container because functions and boxes are containers too and have
// no history or entry, activity and exit flags. Code that holds a Container handle must convert it
// to State before reading them, and the result is null when the container is no state.
#define TK_IR_FIELDS_State(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(History, bool)                                    \
    VALUE(HasExplicitEntryActions, bool)                    \
    VALUE(HasExplicitActivityActions, bool)                 \
    VALUE(HasExplicitExitActions, bool)                     \
    VALUE(ExecutionOrder, unsigned int)

// Box and State each declare their own ExecutionOrder, with no common declaration in Container. A
// walk over getContainers() that needs the order must therefore test for both classes; the
// function containers have none.
#define TK_IR_FIELDS_Box(VALUE, CHILD, LIST, LINK, EXTRA) VALUE(ExecutionOrder, unsigned int)

// Shared by in and out ports of containers and junctions alike. A transition has a separate Label
// of its own, since Transition derives from Object and not from Port.
#define TK_IR_FIELDS_Port(VALUE, CHILD, LIST, LINK, EXTRA) VALUE(Label, std::u16string)

// The list is filled by Transition's setSrcPort, not by a builder, and so keeps the sequence of
// those calls. Transitions with execution orders 2 and 1, linked in that sequence, are listed as
// 2, 1 until something reorders them. In ports have no counterpart: DstPort is a plain link, so
// finding the transitions that arrive at a port takes a search over the transitions.
#define TK_IR_FIELDS_OutPort(VALUE, CHILD, LIST, LINK, EXTRA) EXTRA(OutTransitions)

// The pairings: each setter links only its own port; the twin is not changed.
#define TK_IR_FIELDS_ContainerInPort(VALUE, CHILD, LIST, LINK, EXTRA) LINK(EntryPort, ContainerEntryPort, plain)
// An exit port is an InPort, so a transition can end at it, and the linked out port is an OutPort,
// from which another can start. Following a path out of a container means crossing this link.
#define TK_IR_FIELDS_ContainerExitPort(VALUE, CHILD, LIST, LINK, EXTRA) LINK(OutPort, ContainerOutPort, plain)
// The way back from an out port to its exit port. Code that pairs two ports has to call both
// setters, here and on the exit port, or the path can be followed in one direction only.
#define TK_IR_FIELDS_ContainerOutPort(VALUE, CHILD, LIST, LINK, EXTRA) LINK(ExitPort, ContainerExitPort, plain)
// Leads from the entry port, where transitions can start, back to the in port, where they can end.
// Here InPort is a link to a port that the container holds; in Junction the same field name is an
// owned child.
#define TK_IR_FIELDS_ContainerEntryPort(VALUE, CHILD, LIST, LINK, EXTRA) LINK(InPort, ContainerInPort, plain)

// A junction has one port for each direction, where a container has lists of them. Transitions
// that reach the junction name its in port as DstPort, and those that leave are kept in its out
// port's outgoing transitions. History is separate from the State field of the same name, as the
// two classes share only Object.
#define TK_IR_FIELDS_Junction(VALUE, CHILD, LIST, LINK, EXTRA) \
    CHILD(InPort, JunctionInPort, "in")                        \
    CHILD(OutPort, JunctionOutPort, "out")                     \
    VALUE(History, bool)

// setSrcPort also keeps the source ports' outgoing transitions.
#define TK_IR_FIELDS_Transition(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(Label, std::u16string)                                 \
    VALUE(HasCondition, bool)                                    \
    VALUE(HasTrigger, bool)                                      \
    VALUE(ExecutionOrder, unsigned int)                          \
    VALUE(IsVariant, bool)                                       \
    VALUE(HasConditionAction, bool)                              \
    VALUE(HasConditionActionOrComment, bool)                     \
    VALUE(HasTransitionAction, bool)                             \
    VALUE(HasTransitionActionOrComment, bool)                    \
    VALUE(ConditionString, std::u16string)                       \
    LINK(SrcPort, OutPort, custom)                               \
    LINK(DstPort, InPort, plain)

// Scope is left to the derived classes because each uses its own enum. The Variable child is an
// Element without a zkId, which is why it needs a place name in the dump. Ownership of its builder
// passes to the symbol's builder, and a null one leaves the field unset.
#define TK_IR_FIELDS_Symbol(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(Name, std::u16string)                              \
    CHILD(Variable, Variable, "variable")

// DataScope values are not contiguous: Output is 3 and FunctionInput is 9. Don't use them as an
// index into a table sized by the number of scopes.
#define TK_IR_FIELDS_Data(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(Scope, DataScope)                                \
    VALUE(IsTunable, bool)                                 \
    VALUE(IsModelOutput, bool)                             \
    VALUE(SaveToWorkspace, bool)                           \
    VALUE(IsMappedToSubchart, bool)                        \
    VALUE(IsMappedToActionSubsysOutput, bool)              \
    VALUE(HasOutputState, bool)                            \
    VALUE(IsParentedByActionState, bool)                   \
    VALUE(IsIncludedInStateConfig, bool)

// MessageScope and EventScope have the same names and numbers, but as scoped enums they don't
// convert to each other, so a scope read from a Message can't be passed to an Event builder
// without a cast.
#define TK_IR_FIELDS_Message(VALUE, CHILD, LIST, LINK, EXTRA) VALUE(Scope, MessageScope)

// Both enums keep 0 for Unknown, so a zero scope or trigger is not a real setting.
#define TK_IR_FIELDS_Event(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(Scope, EventScope)                                \
    VALUE(EnumString, std::u16string)                       \
    VALUE(Trigger, EventTrigger)

// The numeric arrays are raw pointers that the IR holds but never owns.
#define TK_IR_FIELDS_Variable(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(RangeMinimumAsDefined, void*)                        \
    VALUE(RangeMaximumAsDefined, void*)                        \
    VALUE(InitialValueAsDefined, void*)                        \
    VALUE(InitialValueText, std::u16string)                    \
    VALUE(IsCompiledInitialValueEmpty, bool)                   \
    VALUE(IsInitialValueFieldEmpty, bool)                      \
    VALUE(IsInitFromWorkspace, bool)                           \
    VALUE(ParamIndexForInitFromWorkspace, unsigned long)       \
    VALUE(IsComplex, bool)                                     \
    VALUE(DataType, DataType)                                  \
    VALUE(IsInitValScalar, bool)                               \
    VALUE(IsStringType, bool)                                  \
    VALUE(UserDefinedBounds, DataBounds)                       \
    VALUE(IsFixedPointType, bool)                              \
    VALUE(IsInitValueFixpt, bool)                              \
    VALUE(InitValueFixptProps, FixPtProps)                     \
    VALUE(InitialValueAsDouble, void*)                         \
    LINK(UniqueInitParam, Variable, plain)

// Coder is a bare pointer to a class that types.hpp only declares, so code that sees no more than
// that can copy and compare it but not look inside. TopVirtualState is the chart's one owned
// child, and nested states, junctions and transitions hang below it. ObjectMap is a hand-written
// member that is filled through getObjectMapMutable() after creation; its key comes from the
// object's getZkid(), so the zkId must be set before the insert.
#define TK_IR_FIELDS_Chart(VALUE, CHILD, LIST, LINK, EXTRA) \
    VALUE(IsKroBased, bool)                                 \
    VALUE(IsDesChart, bool)                                 \
    VALUE(IsTeskel, bool)                                   \
    VALUE(IsVariableSizingOn, bool)                         \
    VALUE(IsTruthTableChart, bool)                          \
    VALUE(IsMooreBased, bool)                               \
    VALUE(IsReactiveTestingTable, bool)                     \
    VALUE(IsAtomicSubchart, bool)                           \
    VALUE(IsStateEventTable, bool)                          \
    VALUE(IsStateTransitionTable, bool)                     \
    VALUE(IsRequirementsTable, bool)                        \
    VALUE(HasExecuteAtInit, bool)                           \
    VALUE(HasInitOutputsOnWakeup, bool)                     \
    VALUE(IsUpdateMethodContinuous, bool)                   \
    VALUE(HasSaturationOnIntegerOverflow, bool)             \
    VALUE(HasImplicitCasting, bool)                         \
    VALUE(SupportsSymbolicDimensions, bool)                 \
    VALUE(GeneratePreprocessorConditionals, bool)           \
    VALUE(Coder, TK::cdr::ChartCoder*)                      \
    VALUE(ZkIdHighWaterMark, unsigned int)                  \
    VALUE(HasExportedStateConfig, bool)                     \
    CHILD(TopVirtualState, State, nullptr)                  \
    VALUE(HasDataTypeOverride, bool)                        \
    VALUE(TimeResolution, double)                           \
    VALUE(HasOptimizeAbsTimeLogic, bool)                    \
    VALUE(IsPlantModel, bool)                               \
    EXTRA(ObjectMap)

// The root of the tree. The box and the chart are separate branches, so a walk from the chart
// alone doesn't reach what the top box holds. The chart may be absent; hasChart() tells whether it
// is there.
#define TK_IR_FIELDS_Context(VALUE, CHILD, LIST, LINK, EXTRA) \
    CHILD(TopVirtualBox, Box, "box")                          \
    VALUE(DiagSettings, DiagnosticSettings)                   \
    VALUE(IsInLibrary, bool)                                  \
    CHILD(Chart, Chart, "chart")

// The classes that add no fields.
#define TK_IR_NO_FIELDS(VALUE, CHILD, LIST, LINK, EXTRA)
// The alias has no parameter list: the preprocessor first replaces the name, then sees
// TK_IR_NO_FIELDS followed by the caller's arguments and expands that to nothing. A class that
// gains its first field needs its alias replaced by a table with all five parameters, used or not.
#define TK_IR_FIELDS_ExclusiveState TK_IR_NO_FIELDS
#define TK_IR_FIELDS_ParallelState TK_IR_NO_FIELDS
#define TK_IR_FIELDS_AtomicSubchart TK_IR_NO_FIELDS
#define TK_IR_FIELDS_BrindorState TK_IR_NO_FIELDS
// Still has ExecutionOrder through Box, besides the fields of Container and Object.
#define TK_IR_FIELDS_AtomicBox TK_IR_NO_FIELDS
#define TK_IR_FIELDS_GraphicalFunction TK_IR_NO_FIELDS
#define TK_IR_FIELDS_TruthTableFunction TK_IR_NO_FIELDS
#define TK_IR_FIELDS_CorvixFunction TK_IR_NO_FIELDS
#define TK_IR_FIELDS_BrindorFunction TK_IR_NO_FIELDS
// Exists as a type all the same: it is what a transition's DstPort accepts, whether the port
// belongs to a container or a junction.
#define TK_IR_FIELDS_InPort TK_IR_NO_FIELDS
#define TK_IR_FIELDS_ContainerReentryPort TK_IR_NO_FIELDS
#define TK_IR_FIELDS_JunctionInPort TK_IR_NO_FIELDS
// Being an OutPort, it can be a transition's source and inherits the outgoing transitions, though
// it has no paired port to link to.
#define TK_IR_FIELDS_ContainerDuringPort TK_IR_NO_FIELDS
#define TK_IR_FIELDS_JunctionOutPort TK_IR_NO_FIELDS
