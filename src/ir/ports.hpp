#pragma once

#include "ast/nodes.hpp"
#include "ir/build_context.hpp"
#include "ir/views.hpp"

#include <tk/ir/ir.hpp>

#include <memory>
#include <string>
#include <vector>

namespace TK::il {

// The kind of container or junction port a port node stands for, in the
// order in which a container's named ports are made.
enum class PortCategory : int {
    exit = 0,
    out = 1,
    in = 2,
    entry = 3,
    junctionIn = 4,
    junctionOut = 5,
    reentry = 6,
    during = 7,
};

// Kinds outside the enumeration count as junctionOut.
PortCategory portCategoryOf(ast::PortNode::Kind kind);

// Port nodes that share a category and a label, in document order.
using PortGroup = std::vector<const ast::PortHandle*>;

// A named port from the node: its id as zkId, the label given (the node's in
// UTF-16), and has-database-object.
template <class PortBuilder>
std::unique_ptr<PortBuilder> makeNamedPortBuilder(const qm::zero::Model& model, const ast::PortNode& node,
                                                  const std::u16string& label)
{
    auto builder = std::make_unique<PortBuilder>(model);
    builder->doSetZkid(node.id);
    builder->doSetLabel(label);
    builder->doSetHasDbObject(true);
    return builder;
}

// The same from the group's first node; null for an empty group.
std::unique_ptr<TK::ir::ContainerInPort::Builder> makeContainerInPortBuilder(const qm::zero::Model& model,
                                                                             const PortGroup& group);
std::unique_ptr<TK::ir::ContainerOutPort::Builder> makeContainerOutPortBuilder(const qm::zero::Model& model,
                                                                               const PortGroup& group);
std::unique_ptr<TK::ir::ContainerExitPort::Builder> makeContainerExitPortBuilder(const qm::zero::Model& model,
                                                                                 const PortGroup& group);
std::unique_ptr<TK::ir::ContainerEntryPort::Builder> makeContainerEntryPortBuilder(const qm::zero::Model& model,
                                                                                   const PortGroup& group);

// The parallel and exclusive state builders (the top virtual state's among
// them) take ports and children through their typed adders; the others
// straight through their receivers. Both come to the same.
template <class B>
inline constexpr bool hasTypedAdders =
    std::is_same_v<B, TK::ir::ExclusiveState::Builder> || std::is_same_v<B, TK::ir::ParallelState::Builder>;

template <class B>
void addInPort(B& builder, std::unique_ptr<TK::ir::ContainerInPort::Builder> port)
{
    if constexpr (hasTypedAdders<B>)
        builder.addInPorts(std::move(port));
    else
        builder.doAddInPorts(std::move(port));
}

template <class B>
void addOutPort(B& builder, std::unique_ptr<TK::ir::ContainerOutPort::Builder> port)
{
    if constexpr (hasTypedAdders<B>)
        builder.addOutPorts(std::move(port));
    else
        builder.doAddOutPorts(std::move(port));
}

template <class B>
void addExitPort(B& builder, std::unique_ptr<TK::ir::ContainerExitPort::Builder> port)
{
    if constexpr (hasTypedAdders<B>)
        builder.addExitPorts(std::move(port));
    else
        builder.doAddExitPorts(std::move(port));
}

template <class B>
void addEntryPort(B& builder, std::unique_ptr<TK::ir::ContainerEntryPort::Builder> port)
{
    if constexpr (hasTypedAdders<B>)
        builder.addEntryPorts(std::move(port));
    else
        builder.doAddEntryPorts(std::move(port));
}

// The four default ports, unlabelled and first in their collections, then the
// during and reentry ports.
template <class B>
void addDefaultPorts(ChartBuildContext& context, B& builder)
{
    addInPort(builder, std::make_unique<TK::ir::ContainerInPort::Builder>(context.model));
    addOutPort(builder, std::make_unique<TK::ir::ContainerOutPort::Builder>(context.model));
    addExitPort(builder, std::make_unique<TK::ir::ContainerExitPort::Builder>(context.model));
    addEntryPort(builder, std::make_unique<TK::ir::ContainerEntryPort::Builder>(context.model));
    builder.doSetDuringPort(std::make_unique<TK::ir::ContainerDuringPort::Builder>(context.model));
    builder.doSetReentryPort(std::make_unique<TK::ir::ContainerReentryPort::Builder>(context.model));
}

// One named port per category and label of the state's first port block, by
// category and then by UTF-16 label; "default" nodes are skipped.
template <class B>
void addPorts(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

} // namespace TK::il
