#pragma once

// The chart IR: its element classes, their builders and the created elements.
//
// How code reaches each part
//
//   Builders. X::Builder is-a X::Impl::BuilderImpl (and so every base class's
//   BuilderImpl), so the receivers are called on the builder itself, under
//   their own name or qualified by the class that declares them:
//
//       auto data = std::make_unique<TK::ir::Data::Builder>(model);
//       data->doSetZkid(7);                                  // TK::ir::Object::Impl::BuilderImpl::doSetZkid
//       data->TK::ir::Symbol::Impl::BuilderImpl::doSetName(u"d");
//       data->doSetVariable(std::move(variableBuilder));     // ownership passes
//       box->doAddSymbols(std::move(data));                  // TK::ir::Container::Impl::BuilderImpl::doAddSymbols
//
//   Each doSet/doAdd first marks its field in the builder's set-fields word
//   (isSet(TK::ir::Data::Impl::ZkidBit)), then stores the value; a null child
//   builder leaves its field unset. builder.getImpl() gives the BuilderImpl.
//
//   Typed adders. Container builders derive from
//   TK::ir::Container::Impl::BuilderBase<X::Builder> (addInPorts, addOutPorts,
//   addExitPorts, addEntryPorts, setDuringPort, setReentryPort,
//   addSymbols<B>, addContainers<B>, addJunctions, addTransitions), the
//   junction builder from TK::ir::Junction::Impl::BuilderBase<TK::ir::Junction::Builder>
//   (setInPort, setOutPort); each is its doAdd/doSet with a typed argument.
//
//   Creation (see qm/zero/model.hpp): one creation of a builder tree,
//
//       TK::ir::Context context = qm::zero::create<TK::ir::Context>(contextBuilder);
//
//   or its steps with ModelElement::Builder::Orchestrator. A single container
//   port: portBuilder->createContainerInPort(false, boost::uuids::nil_uuid()).
//
//   Elements. TK::ir::X is a reference-counted handle, true when not null;
//   -> reaches X::Impl and every base class's Impl:
//
//       container->getDefaultInPort();                       // TK::ir::Container::Impl
//       port->setParent(container);                          // TK::ir::Port::Impl
//       chart->getObjectMapMutable().insert(object, qm::zero::ReportCollision);
//
//   Conversions: a handle converts to its base classes implicitly, and
//   explicitly to any class (TK::ir::Container(object) is null when the
//   object is no container); element.isa<TK::ir::InPort>() tests the class.
//
// The fields of every class are declared in tk/ir/fields.hpp; the getters
// are get + the field's name (getZkid, getInPorts, getTopVirtualState).

#include <qm/zero/collections.hpp>
#include <qm/zero/model.hpp>
#include <tk/ir/detail/generate.hpp>
#include <tk/ir/fields.hpp>
#include <tk/ir/types.hpp>

#include <boost/uuid/uuid.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TK::ir {

namespace detail {

class FieldVisitor;

// The typed-adder base of builders that have none.
template <class P>
class NoBuilderBase {
protected:
    NoBuilderBase() = default;
    ~NoBuilderBase() = default;
};

} // namespace detail

// Common base of every IR class.
class Element : public qm::zero::ModelElement {
public:
    class Impl;

    Element() noexcept = default;
    explicit Element(const qm::zero::ModelElement& element) noexcept;
    Impl* operator->() const noexcept;
    Impl& operator*() const noexcept;
    static const qm::zero::ClassInfo& classInfo();
};

TK_IR_CLASSES(TK_IR_DECLARE_HANDLE, TK_IR_DECLARE_CONCRETE_HANDLE)

class Element::Impl : public qm::zero::ModelElement::Impl {
public:
    using BuilderImpl = qm::zero::ModelElement::Builder;

    // Reports every field, link and hand-written state, bases first.
    virtual void visitFields(detail::FieldVisitor& visitor) const;

protected:
    explicit Impl(const BuilderImpl& builder) : qm::zero::ModelElement::Impl(builder) {}
};

class Object::Impl : public Element::Impl {
    TK_IR_IMPL_BODY(Object, Element)

public:
    // The chart the object belongs to, given after the creation.
    void setChart(const Chart& chart);
    const Chart& getChart() const noexcept { return chart_; }

private:
    Chart chart_;
};

class Container::Impl : public Object::Impl {
    TK_IR_IMPL_BODY(Container, Object)

public:
    template <class P>
    class BuilderBase;

    // The first port of each collection: the one its builder added first.
    ContainerInPort getDefaultInPort() const { return m_InPorts.front(); }
    ContainerOutPort getDefaultOutPort() const { return m_OutPorts.front(); }
    ContainerExitPort getDefaultExitPort() const { return m_ExitPorts.front(); }
    ContainerEntryPort getDefaultEntryPort() const { return m_EntryPorts.front(); }

private:
    friend class Port::Impl;
    void attachPort(const Port& port);
    void detachPort(const Port& port) noexcept;
};

class State::Impl : public Container::Impl {
    TK_IR_IMPL_BODY(State, Container)
};

class ExclusiveState::Impl : public State::Impl {
    TK_IR_IMPL_BODY(ExclusiveState, State)
};

class ParallelState::Impl : public State::Impl {
    TK_IR_IMPL_BODY(ParallelState, State)
};

class AtomicSubchart::Impl : public State::Impl {
    TK_IR_IMPL_BODY(AtomicSubchart, State)
};

class BrindorState::Impl : public State::Impl {
    TK_IR_IMPL_BODY(BrindorState, State)
};

class Box::Impl : public Container::Impl {
    TK_IR_IMPL_BODY(Box, Container)
};

class AtomicBox::Impl : public Box::Impl {
    TK_IR_IMPL_BODY(AtomicBox, Box)
};

class GraphicalFunction::Impl : public Container::Impl {
    TK_IR_IMPL_BODY(GraphicalFunction, Container)
};

class TruthTableFunction::Impl : public Container::Impl {
    TK_IR_IMPL_BODY(TruthTableFunction, Container)
};

class CorvixFunction::Impl : public Container::Impl {
    TK_IR_IMPL_BODY(CorvixFunction, Container)
};

class BrindorFunction::Impl : public Container::Impl {
    TK_IR_IMPL_BODY(BrindorFunction, Container)
};

class Port::Impl : public Object::Impl {
    TK_IR_IMPL_BODY(Port, Object)

public:
    // Appends a container in, out, exit or entry port to the container's
    // collection of its kind, taking it from its previous container; a port
    // already in that container stays where it is, and a null container
    // takes the port from its container. Other ports: std::invalid_argument.
    void setParent(const Container& parent);
    // The container or junction that holds the port.
    Object getParent() const noexcept { return Object(getOwner()); }
};

class InPort::Impl : public Port::Impl {
    TK_IR_IMPL_BODY(InPort, Port)
};

class OutPort::Impl : public Port::Impl {
    TK_IR_IMPL_BODY(OutPort, Port)

public:
    // The transitions that start here, in the order they were given this
    // port as source (Transition::Impl::setSrcPort) unless reordered since.
    const qm::zero::ReferenceCollection<Transition>& getOutTransitions() const noexcept { return outTransitions_; }
    qm::zero::OwnedCollection<Transition>& getOutTransitionsMutable() noexcept { return outTransitions_; }

private:
    friend class Transition::Impl;
    qm::zero::OwnedCollection<Transition> outTransitions_;
};

class ContainerInPort::Impl : public InPort::Impl {
    TK_IR_IMPL_BODY(ContainerInPort, InPort)

public:
    template <class P>
    class BuilderBase;
};

class ContainerExitPort::Impl : public InPort::Impl {
    TK_IR_IMPL_BODY(ContainerExitPort, InPort)

public:
    template <class P>
    class BuilderBase;
};

class ContainerReentryPort::Impl : public InPort::Impl {
    TK_IR_IMPL_BODY(ContainerReentryPort, InPort)
};

class JunctionInPort::Impl : public InPort::Impl {
    TK_IR_IMPL_BODY(JunctionInPort, InPort)
};

class ContainerOutPort::Impl : public OutPort::Impl {
    TK_IR_IMPL_BODY(ContainerOutPort, OutPort)

public:
    template <class P>
    class BuilderBase;
};

class ContainerEntryPort::Impl : public OutPort::Impl {
    TK_IR_IMPL_BODY(ContainerEntryPort, OutPort)

public:
    template <class P>
    class BuilderBase;
};

class ContainerDuringPort::Impl : public OutPort::Impl {
    TK_IR_IMPL_BODY(ContainerDuringPort, OutPort)
};

class JunctionOutPort::Impl : public OutPort::Impl {
    TK_IR_IMPL_BODY(JunctionOutPort, OutPort)
};

class Junction::Impl : public Object::Impl {
    TK_IR_IMPL_BODY(Junction, Object)

public:
    template <class P>
    class BuilderBase;
};

// setSrcPort appends the transition to the new source port's outgoing
// transitions and takes it from the old one's. The ordering key of outgoing
// transitions is getExecutionOrder().
class Transition::Impl : public Object::Impl {
    TK_IR_IMPL_BODY(Transition, Object)

public:
    // The container that holds the transition.
    Container getParent() const noexcept { return Container(getOwner()); }
};

class Symbol::Impl : public Object::Impl {
    TK_IR_IMPL_BODY(Symbol, Object)
};

class Data::Impl : public Symbol::Impl {
    TK_IR_IMPL_BODY(Data, Symbol)
};

class Message::Impl : public Symbol::Impl {
    TK_IR_IMPL_BODY(Message, Symbol)
};

class Event::Impl : public Symbol::Impl {
    TK_IR_IMPL_BODY(Event, Symbol)
};

class Variable::Impl : public Element::Impl {
    TK_IR_IMPL_BODY(Variable, Element)
};

class Chart::Impl : public Element::Impl {
    TK_IR_IMPL_BODY(Chart, Element)

public:
    // Objects by zkId.
    using ObjectMap = qm::zero::ElementMapBase<unsigned, Object, std::map<unsigned, Object>>;

    const ObjectMap& getObjectMap() const noexcept { return objectMap_; }
    ObjectMap& getObjectMapMutable() noexcept { return objectMap_; }

private:
    static unsigned zkidOf(const Object& object) { return object->getZkid(); }

    ObjectMap objectMap_{*this, &zkidOf};
};

class Context::Impl : public Element::Impl {
    TK_IR_IMPL_BODY(Context, Element)

public:
    bool hasChart() const noexcept { return static_cast<bool>(m_Chart); }
};

TK_IR_CLASSES(TK_IR_DECLARE_BUILDER_IMPL, TK_IR_DECLARE_CONCRETE_BUILDER_IMPL)

template <class P>
class Container::Impl::BuilderBase {
public:
    void addInPorts(std::unique_ptr<ContainerInPort::Builder> port) { self().doAddInPorts(std::move(port)); }
    void addOutPorts(std::unique_ptr<ContainerOutPort::Builder> port) { self().doAddOutPorts(std::move(port)); }
    void addExitPorts(std::unique_ptr<ContainerExitPort::Builder> port) { self().doAddExitPorts(std::move(port)); }
    void addEntryPorts(std::unique_ptr<ContainerEntryPort::Builder> port) { self().doAddEntryPorts(std::move(port)); }
    void setDuringPort(std::unique_ptr<ContainerDuringPort::Builder> port) { self().doSetDuringPort(std::move(port)); }
    void setReentryPort(std::unique_ptr<ContainerReentryPort::Builder> port)
    {
        self().doSetReentryPort(std::move(port));
    }
    template <class B>
    void addSymbols(std::unique_ptr<B> symbol)
    {
        static_assert(std::is_base_of_v<Symbol, typename B::ElementClass>, "a symbol builder");
        self().doAddSymbols(std::move(symbol));
    }
    template <class B>
    void addContainers(std::unique_ptr<B> container)
    {
        static_assert(std::is_base_of_v<Container, typename B::ElementClass>, "a container builder");
        self().doAddContainers(std::move(container));
    }
    void addJunctions(std::unique_ptr<Junction::Builder> junction) { self().doAddJunctions(std::move(junction)); }
    void addTransitions(std::unique_ptr<Transition::Builder> transition)
    {
        self().doAddTransitions(std::move(transition));
    }

protected:
    BuilderBase() = default;
    ~BuilderBase() = default;

private:
    P& self() { return static_cast<P&>(*this); }
};

template <class P>
class Junction::Impl::BuilderBase {
public:
    void setInPort(std::unique_ptr<JunctionInPort::Builder> port) { self().doSetInPort(std::move(port)); }
    void setOutPort(std::unique_ptr<JunctionOutPort::Builder> port) { self().doSetOutPort(std::move(port)); }

protected:
    BuilderBase() = default;
    ~BuilderBase() = default;

private:
    P& self() { return static_cast<P&>(*this); }
};

TK_IR_PORT_BUILDER_BASE(ContainerInPort)
TK_IR_PORT_BUILDER_BASE(ContainerOutPort)
TK_IR_PORT_BUILDER_BASE(ContainerExitPort)
TK_IR_PORT_BUILDER_BASE(ContainerEntryPort)

TK_IR_CLASSES(TK_IR_NONE, TK_IR_DECLARE_BUILDER)

inline Element::Impl* Element::operator->() const noexcept
{
    return static_cast<Impl*>(getImpl());
}

inline Element::Impl& Element::operator*() const noexcept
{
    return *static_cast<Impl*>(getImpl());
}

TK_IR_CLASSES(TK_IR_HANDLE_INLINES, TK_IR_CONCRETE_HANDLE_INLINES)

} // namespace TK::ir
