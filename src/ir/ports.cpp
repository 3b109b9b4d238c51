/*
 * Merges the named port nodes of a state into one container port per category and label. addPorts
 * collects the nodes in nested ordered maps, whose order becomes the order of the created ports,
 * then passes each group to the maker for its port type and the result to the matching adder.
 */
#include "ir/ports.hpp"

#include "ir/container_builders.hpp"

#include <yb/i18n/ustring.hpp>

#include <map>
#include <string>

namespace TK::il {

PortCategory portCategoryOf(ast::PortNode::Kind kind)
{
    // Indexed by the numeric value of the kind, so the entries must keep the order of
    // ast::PortNode::Kind.
    static constexpr PortCategory byKind[] = {
        PortCategory::out,     // out
        PortCategory::entry,   // entry
        PortCategory::during,  // during
        PortCategory::junctionOut,
        PortCategory::in,      // in
        PortCategory::exit,    // exit
        PortCategory::reentry, // reentry
        PortCategory::junctionIn,
    };
    const auto index = static_cast<int>(kind);
    // The signed index lets one test turn away values on both sides of the table.
    return index >= 0 && index < 8 ? byKind[index] : PortCategory::junctionOut;
}

namespace {

template <class PortBuilder>
std::unique_ptr<PortBuilder> makePortBuilder(const qm::zero::Model& model, const PortGroup& group)
{
    // addPorts creates a group only by adding a node to it, so this null result concerns direct
    // callers.
    if (group.empty())
        return nullptr;
    // The first node alone supplies the id: nodes 5 and 9 with the same category and label give
    // one port with id 5.
    const ast::PortNode& first = group.front()->get();
    return makeNamedPortBuilder<PortBuilder>(model, first, yb::i18n::to_ustring(first.label));
}

} // namespace

std::unique_ptr<TK::ir::ContainerInPort::Builder> makeContainerInPortBuilder(const qm::zero::Model& model,
                                                                             const PortGroup& group)
{
    return makePortBuilder<TK::ir::ContainerInPort::Builder>(model, group);
}

std::unique_ptr<TK::ir::ContainerOutPort::Builder> makeContainerOutPortBuilder(const qm::zero::Model& model,
                                                                               const PortGroup& group)
{
    return makePortBuilder<TK::ir::ContainerOutPort::Builder>(model, group);
}

std::unique_ptr<TK::ir::ContainerExitPort::Builder> makeContainerExitPortBuilder(const qm::zero::Model& model,
                                                                                 const PortGroup& group)
{
    return makePortBuilder<TK::ir::ContainerExitPort::Builder>(model, group);
}

std::unique_ptr<TK::ir::ContainerEntryPort::Builder> makeContainerEntryPortBuilder(const qm::zero::Model& model,
                                                                                   const PortGroup& group)
{
    return makePortBuilder<TK::ir::ContainerEntryPort::Builder>(model, group);
}

template <class B>
void addPorts(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state)
{
    // The categories sort by their enumeration values: exit, out, in, entry, then the rest. Labels
    // sort by code unit, so "B" (0x42) comes before "a" (0x61).
    std::map<PortCategory, std::map<std::u16string, PortGroup>> groups;
    ir::forEachPortNode(state, [&](const ir::PortAdapter<void>& port) {
        // The groups hold addresses of handles in the syntax tree, which must not change until the
        // loops below are done.
        if (!ir::isDefaultPort(port.handle()))
            groups[portCategoryOf(port->kind)][yb::i18n::to_ustring(port->label)].push_back(&port.handle());
    });
    for (const auto& [category, byLabel] : groups) {
        for (const auto& [label, group] : byLabel) {
            switch (category) {
            case PortCategory::in:
                addInPort(builder, makeContainerInPortBuilder(context.model, group));
                break;
            case PortCategory::entry:
                addEntryPort(builder, makeContainerEntryPortBuilder(context.model, group));
                break;
            case PortCategory::exit:
                addExitPort(builder, makeContainerExitPortBuilder(context.model, group));
                break;
            // Takes junctionIn, junctionOut, reentry and during as well as out. The categories are
            // grouped apart, so an out node and a during node with the same label give two out
            // ports.
            default:
                addOutPort(builder, makeContainerOutPortBuilder(context.model, group));
                break;
            }
        }
    }
}

#define VKTK_IL_INSTANTIATE_ADD_PORTS(Builder) \
    template void addPorts<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&);
// addPorts is defined in this source file, so a builder type has to be in this list before other
// sources can link against it.
VKTK_IL_FOR_EACH_CONTAINER_BUILDER(VKTK_IL_INSTANTIATE_ADD_PORTS)

} // namespace TK::il
