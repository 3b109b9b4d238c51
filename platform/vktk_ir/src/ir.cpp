/*
 * Implements the hand-written part of the element model: the class check before a root is created,
 * the narrowing of element handles, and the links that need upkeep at both ends. A port's move
 * between containers starts in Port's setParent, which has the old container detach it and the new
 * one attach it. A transition's source port and that port's outgoing list are changed together in
 * setSrcPort, so they must not be set apart from each other.
 */
#include "define.hpp"

#include <stdexcept>
#include <string>

namespace TK::ir {

namespace detail {

qm::zero::ModelElement createRoot(const qm::zero::ModelElement::Builder& builder, const boost::uuids::uuid& id,
                                  const qm::zero::ClassInfo& required)
{
    // The check comes before the creation, so a builder of the wrong class throws without leaving
    // an element behind.
    if (!builder.getClassInfo().isA(required)) {
        throw std::invalid_argument(std::string("TK::ir: a builder of ") + builder.getClassInfo().name +
                                    " makes no " + required.name);
    }
    return qm::zero::createElement(builder, id);
}

} // namespace detail

const qm::zero::ClassInfo& Element::classInfo()
{
    static const qm::zero::ClassInfo info{"Element", &qm::zero::ModelElement::classInfo()};
    return info;
}

Element::Element(const qm::zero::ModelElement& element) noexcept
{
    // An element of another class leaves the handle default-constructed instead of throwing;
    // callers have to test the result.
    if (element.isa<Element>())
        qm::zero::ModelElement::operator=(element);
}

void Element::Impl::visitFields(detail::FieldVisitor&) const {}

TK_IR_CLASSES(TK_IR_DEFINE_CLASS, TK_IR_DEFINE_CONCRETE_CLASS)
TK_IR_CLASSES(TK_IR_NONE, TK_IR_DEFINE_BUILDER)

// Object: the chart link

void Object::Impl::setChart(const Chart& chart)
{
    // Checked before the assignment, so that a throw here keeps the old link.
    checkAssociation(chart);
    chart_ = chart;
}

void Object::Impl::visitChartLink(detail::FieldVisitor& visitor) const
{
    // Tells only whether a chart is linked, not which one.
    visitor.flag("chartLink", static_cast<bool>(chart_));
}

void Object::Impl::forgetChartLink(const qm::zero::ReferenceFilter& drop)
{
    forgetLink(chart_, drop);
}

// Container ports given a parent after the creation

void Container::Impl::attachPort(const Port& port)
{
    if (const ContainerInPort in{port})
        m_InPorts.append(in);
    else if (const ContainerOutPort out{port})
        m_OutPorts.append(out);
    else if (const ContainerExitPort exit{port})
        m_ExitPorts.append(exit);
    else if (const ContainerEntryPort entry{port})
        m_EntryPorts.append(entry);
    else
        throw std::invalid_argument(std::string("TK::ir: a ") + port->getClassInfo().name +
                                    " has no collection in a container");
    // Reached only once a collection has taken the port; a port of no matching class throws first
    // and is not adopted.
    adopt(port);
}

void Container::Impl::detachPort(const Port& port) noexcept
{
    // The chain stops at the first collection that held the port, and a port found in none is not
    // released.
    if (m_InPorts.remove(port) || m_OutPorts.remove(port) || m_ExitPorts.remove(port) || m_EntryPorts.remove(port))
        release(port);
}

void Port::Impl::setParent(const Container& parent)
{
    const Port port(self());
    // Tested up front because attachPort would throw only after the port had left its old
    // container.
    if (!port.isa<ContainerInPort>() && !port.isa<ContainerOutPort>() && !port.isa<ContainerExitPort>() &&
        !port.isa<ContainerEntryPort>()) {
        throw std::invalid_argument(std::string("TK::ir: a ") + getClassInfo().name + " takes no parent container");
    }
    checkAssociation(parent);
    const qm::zero::ModelElement owner = getOwner();
    // Without this return, setting the same parent again would move the port to the end of its
    // collection. An empty parent goes on and just detaches the port.
    if (parent && owner == parent)
        return;
    if (const Container previous{owner})
        previous->detachPort(port);
    if (parent)
        parent->attachPort(port);
}

// Out ports: the outgoing transitions

void OutPort::Impl::visitOutTransitions(detail::FieldVisitor& visitor) const
{
    visitor.references("outTransitions", outTransitions_);
}

void OutPort::Impl::forgetOutTransitions(const qm::zero::ReferenceFilter& drop)
{
    if (drop.dropsAll())
        outTransitions_.clear();
    else
        outTransitions_.removeIf([&](const qm::zero::ModelElement& t) { return drop(*t.getImpl()); });
}

void Transition::Impl::setSrcPort(const OutPort& port)
{
    checkAssociation(port);
    // Marked before the comparison, so that setting the port it already has, even an empty one,
    // still counts as set.
    markSet(SrcPortBit);
    if (port == m_SrcPort)
        return;
    const Transition transition(self());
    // The old port must drop the transition while m_SrcPort still leads to it.
    if (m_SrcPort)
        m_SrcPort->outTransitions_.remove(transition);
    m_SrcPort = port;
    if (port)
        port->outTransitions_.append(transition);
}

// Chart: the object map

void Chart::Impl::visitObjectMap(detail::FieldVisitor& visitor) const
{
    visitor.objectMap("objectMap", objectMap_);
}

void Chart::Impl::forgetObjectMap(const qm::zero::ReferenceFilter& drop)
{
    objectMap_.removeIf(drop);
}

} // namespace TK::ir
