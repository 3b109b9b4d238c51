/*
 * Gives the tests a base fixture whose helpers hand out builders bound to one shared model. make
 * does the construction, and the other helpers add the ids and ports that tests would otherwise
 * repeat. The caller owns the returned builder and may go on changing it before moving it into a
 * parent.
 */
#pragma once

#include <tk/ir/ir.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace ir_test {

using namespace TK::ir;

class IrTest : public ::testing::Test {
protected:
    template <class B>
    std::unique_ptr<B> make() const
    {
        return std::make_unique<B>(model);
    }

    // A container builder with its four default ports, a during and a reentry port.
    template <class B>
    std::unique_ptr<B> makeContainer(unsigned zkid) const
    {
        // The in port added here takes index 0, so one added later by a test starts at 1.
        auto builder = make<B>();
        builder->doSetZkid(zkid);
        builder->doAddInPorts(make<ContainerInPort::Builder>());
        builder->doAddOutPorts(make<ContainerOutPort::Builder>());
        builder->doAddExitPorts(make<ContainerExitPort::Builder>());
        builder->doAddEntryPorts(make<ContainerEntryPort::Builder>());
        builder->doSetDuringPort(make<ContainerDuringPort::Builder>());
        builder->doSetReentryPort(make<ContainerReentryPort::Builder>());
        return builder;
    }

    std::unique_ptr<Junction::Builder> makeJunction(unsigned zkid) const
    {
        auto junction = make<Junction::Builder>();
        junction->doSetZkid(zkid);
        junction->setInPort(make<JunctionInPort::Builder>());
        junction->setOutPort(make<JunctionOutPort::Builder>());
        return junction;
    }

    std::unique_ptr<Transition::Builder> makeTransition(unsigned zkid, unsigned executionOrder = 0) const
    {
        auto transition = make<Transition::Builder>();
        transition->doSetZkid(zkid);
        transition->doSetExecutionOrder(executionOrder);
        return transition;
    }

    // Each test runs on a fixture object of its own, so models are not shared between tests.
    qm::zero::Model model = qm::zero::Model::create();
};

} // namespace ir_test
