#include "ir/transition_ends.hpp"

#include "ir/object_index.hpp"
#include "ir/passes.hpp"
#include "ir/port_labels.hpp"
#include "ir/ports.hpp"
#include "ir/views.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <iterator>
#include <stdexcept>
#include <string>

namespace TK::il {

namespace {

// Up to this many ports a collection is searched for a label directly; a
// larger one through a table of its labels.
constexpr std::size_t searchedPorts = 16;

// Links each port of `from` but its default one to the last port of `to`
// (but its default one) with the same label. The default port of each
// collection is its first.
template <class From, class To, class Link>
void pairByLabel(const qm::zero::ReferenceCollection<From>& from, const qm::zero::ReferenceCollection<To>& to,
                 Link link)
{
    if (from.size() < 2 || to.size() < 2)
        return;
    if (to.size() <= searchedPorts) {
        for (std::size_t i = 1; i < from.size(); ++i) {
            const std::u16string& label = from[i]->getLabel();
            for (std::size_t j = to.size(); j-- > 1;) {
                if (to[j]->getLabel() == label) {
                    link(from[i], to[j]);
                    break;
                }
            }
        }
        return;
    }
    PortLabelTable byLabel;
    for (std::size_t j = 1; j < to.size(); ++j)
        byLabel.assign(to[j], PortLabelTable::hashOf(to[j]->getLabel()));
    for (std::size_t i = 1; i < from.size(); ++i) {
        const std::u16string& label = from[i]->getLabel();
        if (const TK::ir::Port twin = byLabel.find(label, PortLabelTable::hashOf(label)))
            link(from[i], To(twin));
    }
}

// The first port of each label of one of a container's larger port
// collections, made from the collection on first use and kept up to date as
// ports are added; null for a collection small enough to search.
template <class Port>
PortLabelTable* labelsOf(ChartBuildContext& context, const TK::ir::Container& container, int collection,
                         const qm::zero::ReferenceCollection<Port>& ports)
{
    if (ports.size() <= searchedPorts)
        return nullptr;
    const auto key = std::make_pair(static_cast<const void*>(&*container), collection);
    auto found = context.portsByLabel.find(key);
    if (found == context.portsByLabel.end()) {
        found = context.portsByLabel.emplace(key, PortLabelTable()).first;
        for (const Port& port : ports)
            found->second.insertFirst(port, PortLabelTable::hashOf(port->getLabel()));
    }
    return &found->second;
}

template <class Port>
TK::ir::Port firstWithLabel(const qm::zero::ReferenceCollection<Port>& ports, const PortLabelTable* labels,
                            const std::u16string& label, std::size_t hash)
{
    if (labels != nullptr)
        return labels->find(label, hash);
    for (const Port& port : ports)
        if (port->getLabel() == label)
            return port;
    return {};
}

// One kind of named container port: its collection and its twins' in a
// container, how one is made, and how it is paired with its twin.
template <class Port, class Twin>
struct NamedPortKind {
    using Collection = const qm::zero::ReferenceCollection<Port>& (TK::ir::Container::Impl::*)() const noexcept;
    using TwinCollection = const qm::zero::ReferenceCollection<Twin>& (TK::ir::Container::Impl::*)() const noexcept;

    Collection ports;
    TwinCollection twins;
    int portsKey; // tells the collections apart in the context's label lookup
    int twinsKey;
    Port (*create)(const qm::zero::Model&, const ast::PortNode&, const std::u16string&);
    void (*pair)(const Port&, const Twin&);
};

const NamedPortKind<TK::ir::ContainerInPort, TK::ir::ContainerEntryPort> inPorts{
    &TK::ir::Container::Impl::getInPorts, &TK::ir::Container::Impl::getEntryPorts, 0, 1,
    [](const qm::zero::Model& model, const ast::PortNode& node, const std::u16string& label) {
        return makeNamedPortBuilder<TK::ir::ContainerInPort::Builder>(model, node, label)
            ->createContainerInPort(false, boost::uuids::nil_uuid());
    },
    [](const TK::ir::ContainerInPort& port, const TK::ir::ContainerEntryPort& twin) { port->setEntryPort(twin); }};

const NamedPortKind<TK::ir::ContainerEntryPort, TK::ir::ContainerInPort> entryPorts{
    &TK::ir::Container::Impl::getEntryPorts, &TK::ir::Container::Impl::getInPorts, 1, 0,
    [](const qm::zero::Model& model, const ast::PortNode& node, const std::u16string& label) {
        return makeNamedPortBuilder<TK::ir::ContainerEntryPort::Builder>(model, node, label)
            ->createContainerEntryPort(false, boost::uuids::nil_uuid());
    },
    [](const TK::ir::ContainerEntryPort& port, const TK::ir::ContainerInPort& twin) { port->setInPort(twin); }};

const NamedPortKind<TK::ir::ContainerOutPort, TK::ir::ContainerExitPort> outPorts{
    &TK::ir::Container::Impl::getOutPorts, &TK::ir::Container::Impl::getExitPorts, 2, 3,
    [](const qm::zero::Model& model, const ast::PortNode& node, const std::u16string& label) {
        return makeNamedPortBuilder<TK::ir::ContainerOutPort::Builder>(model, node, label)
            ->createContainerOutPort(false, boost::uuids::nil_uuid());
    },
    [](const TK::ir::ContainerOutPort& port, const TK::ir::ContainerExitPort& twin) { port->setExitPort(twin); }};

const NamedPortKind<TK::ir::ContainerExitPort, TK::ir::ContainerOutPort> exitPorts{
    &TK::ir::Container::Impl::getExitPorts, &TK::ir::Container::Impl::getOutPorts, 3, 2,
    [](const qm::zero::Model& model, const ast::PortNode& node, const std::u16string& label) {
        return makeNamedPortBuilder<TK::ir::ContainerExitPort::Builder>(model, node, label)
            ->createContainerExitPort(false, boost::uuids::nil_uuid());
    },
    [](const TK::ir::ContainerExitPort& port, const TK::ir::ContainerOutPort& twin) { port->setOutPort(twin); }};

// The first port of the end's label in its collection, or else a new one,
// paired with the first twin of that label.
template <class Port, class Twin>
TK::ir::Port findOrCreate(const NamedPortKind<Port, Twin>& kind, ChartBuildContext& context,
                          const ast::PortHandle& end, const TK::ir::Container& container)
{
    const std::u16string& label = utf16Into(context.endLabel, end.get().label);
    const auto& ports = ((*container).*kind.ports)();
    auto* const labels = labelsOf(context, container, kind.portsKey, ports);
    const auto& twins = ((*container).*kind.twins)();
    auto* const twinLabels = labelsOf(context, container, kind.twinsKey, twins);
    const std::size_t hash = labels != nullptr || twinLabels != nullptr ? PortLabelTable::hashOf(label) : 0;
    if (const TK::ir::Port existing = firstWithLabel(ports, labels, label, hash))
        return existing;
    const Port port = kind.create(context.model, end.get(), label);
    port->setParent(container);
    port->setChart(container->getChart());
    if (labels != nullptr)
        labels->insertFirst(port, hash);
    if (const TK::ir::Port twin = firstWithLabel(twins, twinLabels, label, hash))
        kind.pair(port, Twin(twin));
    return port;
}

TK::ir::Container containerOf(const ObjectIndex& objects, const ir::StateAdapter<void>& state)
{
    return TK::ir::Container(objects[state->id]);
}

TK::ir::Junction junctionOf(const ObjectIndex& objects, const ir::JunctionAdapter<void>& junction)
{
    return TK::ir::Junction(objects[junction->id]);
}

// An end with a label of its own: the port registered under the end's id, or
// else the named state's port of that label. Null when that is no P.
template <class P, class ResolveState>
P labelledPort(ChartBuildContext& context, const ObjectIndex& objects, const ast::PortHandle& end,
               ResolveState resolveState)
{
    if (const P registered{objects[end.get().id]})
        return registered;
    const TK::ir::Container container = containerOf(objects, resolveState());
    return container ? P(getOrCreatePort(context, end, container)) : P();
}

TK::ir::InPort destinationPort(ChartBuildContext& context, const ObjectIndex& objects,
                               const ir::TransitionAdapter<void>& node)
{
    const ast::PortHandle& end = node->destination;
    const PortCategory category = portCategoryOf(end.get().kind);
    if (category == PortCategory::junctionIn) {
        const TK::ir::Junction junction = junctionOf(objects, ir::resolveDestinationJunction(node, &context.names));
        return junction ? TK::ir::InPort(junction->getInPort()) : TK::ir::InPort();
    }
    if (!ir::isDefaultPort(end))
        return labelledPort<TK::ir::InPort>(context, objects, end,
                                            [&] { return ir::resolveDestinationState(node, &context.names); });
    const TK::ir::Container container = containerOf(objects, ir::resolveDestinationState(node, &context.names));
    if (!container)
        return {};
    if (category == PortCategory::reentry)
        return container->getReentryPort();
    return container->getDefaultInPort();
}

TK::ir::OutPort sourcePort(ChartBuildContext& context, const ObjectIndex& objects,
                           const TK::ir::Transition& transition, const ir::TransitionAdapter<void>& node)
{
    const ast::PortHandle& end = node->source;
    const PortCategory category = portCategoryOf(end.get().kind);
    // A default transition starts where its own container is entered,
    // whatever its path says.
    if (category == PortCategory::entry && ir::isDefaultPort(end)) {
        const TK::ir::Container parent = transition->getParent();
        return parent ? TK::ir::OutPort(parent->getDefaultEntryPort()) : TK::ir::OutPort();
    }
    if (category == PortCategory::junctionOut) {
        const TK::ir::Junction junction = junctionOf(objects, ir::resolveSourceJunction(node, &context.names));
        return junction ? TK::ir::OutPort(junction->getOutPort()) : TK::ir::OutPort();
    }
    if (!ir::isDefaultPort(end))
        return labelledPort<TK::ir::OutPort>(context, objects, end,
                                             [&] { return ir::resolveSourceState(node, &context.names); });
    const TK::ir::Container container = containerOf(objects, ir::resolveSourceState(node, &context.names));
    if (!container)
        return {};
    if (category == PortCategory::during)
        return container->getDuringPort();
    return container->getDefaultOutPort();
}

} // namespace

void pairContainerPorts(ChartBuildContext&, const TK::ir::Container& top)
{
    forEachContainer(top, [](const TK::ir::Container& container) {
        pairByLabel(container->getInPorts(), container->getEntryPorts(),
                    [](const auto& in, const auto& entry) { in->setEntryPort(entry); });
        pairByLabel(container->getExitPorts(), container->getOutPorts(),
                    [](const auto& exit, const auto& out) { exit->setOutPort(out); });
    });
}

void linkTransitionPorts(ChartBuildContext& context, const TK::ir::Container& top, const TK::ir::Chart& chart)
{
    // Linking adds nothing to the object map, so its index stays valid.
    const ObjectIndex objects(chart->getObjectMap());
    const auto& nodesById = context.transitionNodesById;
    // A block's transitions come in the order of their ids, so the entry after
    // the last one found is tried before a search.
    const auto last = nodesById.end();
    auto next = last;
    forEachContainer(top, [&](const TK::ir::Container& container) {
        for (const TK::ir::Transition& transition : container->getTransitions()) {
            const unsigned zkid = transition->getZkid();
            const auto found = next != last && next->first == zkid ? next : nodesById.find(zkid);
            if (found == last)
                throw std::out_of_range("map::at");
            next = std::next(found);
            const ir::TransitionAdapter<void> node(*found->second);
            transition->setDstPort(destinationPort(context, objects, node));
            transition->setSrcPort(sourcePort(context, objects, transition, node));
        }
    });
}

TK::ir::Port getOrCreatePort(ChartBuildContext& context, const ast::PortHandle& end,
                             const TK::ir::Container& container)
{
    switch (portCategoryOf(end.get().kind)) {
    case PortCategory::in:
        return findOrCreate(inPorts, context, end, container);
    case PortCategory::entry:
        return findOrCreate(entryPorts, context, end, container);
    case PortCategory::out:
        return findOrCreate(outPorts, context, end, container);
    case PortCategory::exit:
        return findOrCreate(exitPorts, context, end, container);
    default:
        return {};
    }
}

} // namespace TK::il
