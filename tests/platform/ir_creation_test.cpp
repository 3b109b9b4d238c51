/*
 * Follows IR elements from builder to model and out of it again. A tree of builders becomes
 * elements in one creation; an Orchestrator or Transaction left without commit takes out what was
 * made under it, and dropping the model detaches the elements still held by handles. The remaining
 * tests cover links between elements: ports joining parents, source ports listing transitions, the
 * chart's object map, and the reordering of a port's transitions inside an Operation. Element
 * counts show what the model holds, and kept handles show what a removed element has let go.
 */
#include "ir_support.hpp"

#include <foundation/core/except/exception.hpp>

#include <boost/uuid/nil_generator.hpp>

#include <numeric>
#include <stdexcept>
#include <vector>

namespace ir_test {
namespace {

const boost::uuids::uuid nil = boost::uuids::nil_uuid();

// makeContextBuilder() leaves two bare pointers into the tree it returns. They own nothing, are
// null until it has run, and hold good while the returned context builder lives.
class CreationTest : public IrTest {
protected:
    // 23 builders: context, box, chart, the top state and a child state with
    // six ports each, a data symbol with its variable, a junction with its
    // two ports, a transition.
    std::unique_ptr<Context::Builder> makeContextBuilder()
    {
        auto top = makeContainer<ExclusiveState::Builder>(0);
        top->addContainers(makeContainer<AtomicSubchart::Builder>(3));
        auto data = make<Data::Builder>();
        data->doSetZkid(4);
        data->doSetVariable(make<Variable::Builder>());
        dataBuilder = data.get();
        top->doAddSymbols(std::move(data));
        top->doAddJunctions(makeJunction(5));
        auto transition = makeTransition(6);
        transitionBuilder = transition.get();
        top->doAddTransitions(std::move(transition));
        auto chart = make<Chart::Builder>();
        chart->doSetTopVirtualState(std::move(top));
        auto context = make<Context::Builder>();
        context->doSetTopVirtualBox(make<Box::Builder>());
        context->doSetChart(std::move(chart));
        return context;
    }

    // 1 context, 1 box and 1 chart, two states of 1 + 6 each, 2 for the data and its variable, 3
    // for the junction and its ports, 1 transition: 3 + 14 + 2 + 3 + 1 = 23. It has to change
    // together with the tree above.
    static constexpr std::size_t contextElements = 23;
    const Data::Builder* dataBuilder = nullptr;
    const Transition::Builder* transitionBuilder = nullptr;
};

TEST_F(CreationTest, OneCreationMakesEveryBuilderAnElementOfTheModel)
{
    auto builder = makeContextBuilder();
    // Creating the root reaches down through the child builders, so one call yields the whole
    // tree, links to the owners included.
    const Context context = qm::zero::create<Context>(*builder);
    EXPECT_EQ(model.getElementCount(), contextElements);
    EXPECT_EQ(context.getModel(), model);
    ASSERT_TRUE(context->hasChart());

    const State top = context->getChart()->getTopVirtualState();
    ASSERT_TRUE(top.isa<ExclusiveState>());
    EXPECT_EQ(top->getOwner(), context->getChart());
    ASSERT_EQ(top->getContainers().size(), 1U);
    EXPECT_TRUE(top->getContainers()[0].isa<AtomicSubchart>());
    EXPECT_EQ(top->getContainers()[0]->getOwner(), top);

    const Transition transition = top->getTransitions().front();
    EXPECT_EQ(transition->getParent(), top);
    EXPECT_EQ(transitionBuilder->getCreatedElement(), transition);
    EXPECT_TRUE(model.contains(transition));

    // Converting a symbol to Data gives null if it is of another class, so the handle is tested
    // before it is used.
    const Data data(top->getSymbols().front());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getSetFields(), dataBuilder->getSetFields());
    EXPECT_EQ(data->getZkid(), 4U);
    ASSERT_TRUE(data->getVariable());
    EXPECT_EQ(data->getVariable()->getOwner(), data);

    const Junction junction(top->getJunctions().front());
    ASSERT_TRUE(junction->getInPort());
    EXPECT_EQ(junction->getOutPort()->getParent(), junction);
}

TEST_F(CreationTest, OrchestratorWithoutCommitRemovesWhatItCreated)
{
    auto builder = makeContextBuilder();
    Context context;
    {
        // The order of calls is fixed: the root element is created, reported with notifyCreated(),
        // and then cascadeCreation() makes the children, once. A cascade before the report or a
        // second one throws std::logic_error, and so does reporting a null element.
        qm::zero::ModelElement::Builder::Orchestrator orchestrator(*builder);
        EXPECT_THROW(orchestrator.cascadeCreation(), std::logic_error);
        context = Context(*builder, nil);
        // The constructor makes the root alone; the other 22 elements come from the cascade.
        EXPECT_EQ(model.getElementCount(), 1U);
        EXPECT_THROW(orchestrator.notifyCreated(Context()), std::logic_error);
        orchestrator.notifyCreated(context);
        orchestrator.cascadeCreation();
        EXPECT_EQ(model.getElementCount(), contextElements);
        EXPECT_THROW(orchestrator.cascadeCreation(), std::logic_error);
    }
    // Leaving the scope without a commit took all 23 out. The `context` handle still keeps its
    // element alive, so it may be dereferenced, but it has no model any more.
    EXPECT_EQ(model.getElementCount(), 0U);
    EXPECT_FALSE(context.getModel());
    EXPECT_FALSE(context->hasChart()); // a removed element lets go of its children
    EXPECT_FALSE(builder->getCreatedElement());

    // The builder can make its tree again, once.
    const Context again = qm::zero::create<Context>(*builder);
    EXPECT_EQ(model.getElementCount(), contextElements);
    // The builder's element exists again at this point, so another creation is refused and the
    // count stays at 23.
    EXPECT_THROW(qm::zero::create<Context>(*builder), std::logic_error);
    EXPECT_EQ(model.getElementCount(), contextElements);
}

TEST_F(CreationTest, AFailingCreationLeavesTheModelAsItWas)
{
    auto port = make<ContainerInPort::Builder>();
    // This port's element is made ahead of the box, so the count taken next includes it and the
    // failing creation must spare it.
    const ContainerInPort created = port->createContainerInPort(false, nil);
    const auto before = model.getElementCount();
    auto box = makeContainer<Box::Builder>(3);
    box->doAddInPorts(std::move(port)); // its element exists already
    // The creation comes upon a child builder whose element exists and throws; whatever had been
    // made for the box up to then is removed again.
    EXPECT_THROW(qm::zero::create<Box>(*box), std::logic_error);
    EXPECT_EQ(model.getElementCount(), before);
    EXPECT_TRUE(model.contains(created));

    Junction::Builder junction(model);
    EXPECT_THROW(Box(junction, nil), std::invalid_argument);
    EXPECT_EQ(model.getElementCount(), before);
}

TEST_F(CreationTest, TransactionRemovesLaterElementsAndTheReferencesToThem)
{
    auto chartBuilder = make<Chart::Builder>();
    chartBuilder->doSetTopVirtualState(makeContainer<ExclusiveState::Builder>(0));
    const Chart chart = qm::zero::create<Chart>(*chartBuilder);
    const State top = chart->getTopVirtualState();
    const auto before = model.getElementCount();
    Junction junction;
    {
        // Declared first in its scope and so destroyed last: both builders are already gone when
        // the elements are taken out.
        qm::zero::Transaction transaction(model);
        auto junctionBuilder = makeJunction(5);
        junction = qm::zero::create<Junction>(*junctionBuilder);
        junction->setChart(chart);
        chart->getObjectMapMutable().insert(junction, qm::zero::ReportCollision);
        auto port = make<ContainerInPort::Builder>();
        port->createContainerInPort(false, nil)->setParent(top);
        EXPECT_EQ(top->getInPorts().size(), 2U);
        // The junction with its two ports makes 3, the lone in port 1.
        EXPECT_EQ(model.getElementCount(), before + 4);
    }
    EXPECT_EQ(model.getElementCount(), before);
    // References from elements that stay are cleaned up as well: the chart's map no longer knows
    // key 5, and the state is back to the one in port it began with.
    EXPECT_FALSE(chart->getObjectMap()[5]);
    EXPECT_EQ(top->getInPorts().size(), 1U);
    EXPECT_FALSE(junction.getModel());
    EXPECT_FALSE(junction->getChart());

    {
        qm::zero::Transaction transaction(model);
        auto junctionBuilder = makeJunction(6);
        qm::zero::create<Junction>(*junctionBuilder);
        // Once committed, the junction and its two ports outlast the scope, hence the 3 below.
        transaction.commit();
    }
    EXPECT_EQ(model.getElementCount(), before + 3);
}

// getCreatedElement() answers for the builder's own element: null before creation, the element
// while the model holds it, null again after a rollback. Child builders used in the same creation
// answer likewise, as the kept junction's in port shows.
TEST_F(CreationTest, ABuilderFindsItsElementOnlyWhileTheModelHoldsIt)
{
    auto kept = makeJunction(1);
    const Junction first = qm::zero::create<Junction>(*kept);
    auto rolledBack = makeJunction(2);
    {
        qm::zero::Transaction transaction(model);
        qm::zero::create<Junction>(*rolledBack);
    }
    // Later elements do not stand in for the removed one.
    auto later = makeJunction(3);
    const Junction third = qm::zero::create<Junction>(*later);
    EXPECT_FALSE(rolledBack->getCreatedElement());
    EXPECT_EQ(kept->getCreatedElement(), first);
    EXPECT_EQ(later->getCreatedElement(), third);
    EXPECT_EQ(kept->getInPort()->getCreatedElement(), first->getInPort());
    EXPECT_FALSE(makeJunction(4)->getCreatedElement());
}

TEST_F(CreationTest, DroppingTheModelDetachesTheElementsHeldElsewhere)
{
    Context context;
    {
        auto other = qm::zero::Model::create();
        auto builder = std::make_unique<Context::Builder>(other);
        auto chart = std::make_unique<Chart::Builder>(other);
        auto top = std::make_unique<ExclusiveState::Builder>(other);
        top->doAddTransitions(std::make_unique<Transition::Builder>(other));
        top->doAddOutPorts(std::make_unique<ContainerOutPort::Builder>(other));
        chart->doSetTopVirtualState(std::move(top));
        builder->doSetChart(std::move(chart));
        context = qm::zero::create<Context>(*builder);
        // Cycles: the chart link, the object map, a transition and its source port.
        const Chart created = context->getChart();
        const State state = created->getTopVirtualState();
        // These links lead back up or across the tree, so counted references alone would not drop
        // to zero; they have to be cut when the model goes.
        state->setChart(created);
        created->getObjectMapMutable().insert(state, qm::zero::ReportCollision);
        state->getTransitions()[0]->setSrcPort(state->getDefaultOutPort());
    }
    EXPECT_FALSE(context.getModel());
    EXPECT_FALSE(context->hasChart());
    // The one reference left is the `context` handle itself; a higher count would mean that
    // something still held on to the element.
    EXPECT_EQ(context.getImpl()->getRefCount(), 1);
}

TEST_F(CreationTest, ElementsKeptPastTheirModelStayWhole)
{
    ContainerOutPort port;
    Junction rolledBack;
    {
        auto other = qm::zero::Model::create();
        auto boxBuilder = std::make_unique<Box::Builder>(other);
        boxBuilder->doAddOutPorts(std::make_unique<ContainerOutPort::Builder>(other));
        const Box box = qm::zero::create<Box>(*boxBuilder);
        port = box->getDefaultOutPort();
        {
            qm::zero::Transaction transaction(other);
            auto junctionBuilder = std::make_unique<Junction::Builder>(other);
            junctionBuilder->doSetZkid(9);
            junctionBuilder->setInPort(std::make_unique<JunctionInPort::Builder>(other));
            rolledBack = qm::zero::create<Junction>(*junctionBuilder);
        }
        // Storage given back by the rolled-back junction is taken again.
        for (unsigned zkid = 10; zkid != 20; ++zkid) {
            auto junctionBuilder = std::make_unique<Junction::Builder>(other);
            junctionBuilder->doSetZkid(zkid);
            qm::zero::create<Junction>(*junctionBuilder);
        }
    }
    // The box is gone; the port it held is nobody's.
    EXPECT_FALSE(port.getModel());
    EXPECT_FALSE(port->getParent());
    EXPECT_EQ(port.getImpl()->getRefCount(), 1);
    // Had one of the ten later junctions taken over the storage of this one, the zkId would read
    // 10 to 19.
    EXPECT_EQ(rolledBack->getZkid(), 9U);
    EXPECT_FALSE(rolledBack->getInPort());
}

TEST_F(CreationTest, DefaultPortsAreTheFirstOfEachCollection)
{
    auto builder = makeContainer<Box::Builder>(3);
    // makeContainer already gave the box one port of each of these kinds, so the ones added here
    // come second and index 1 exists for the comparison below.
    builder->doAddInPorts(make<ContainerInPort::Builder>());
    builder->doAddOutPorts(make<ContainerOutPort::Builder>());
    builder->doAddExitPorts(make<ContainerExitPort::Builder>());
    builder->doAddEntryPorts(make<ContainerEntryPort::Builder>());
    const Box box = qm::zero::create<Box>(*builder);
    EXPECT_EQ(box->getDefaultInPort(), box->getInPorts()[0]);
    EXPECT_NE(box->getDefaultInPort(), box->getInPorts()[1]);
    EXPECT_EQ(box->getDefaultOutPort(), box->getOutPorts()[0]);
    EXPECT_EQ(box->getDefaultExitPort(), box->getExitPorts()[0]);
    EXPECT_EQ(box->getDefaultEntryPort(), box->getEntryPorts()[0]);
    EXPECT_TRUE(box->getDuringPort());
    EXPECT_TRUE(box->getReentryPort());

    auto bare = make<GraphicalFunction::Builder>();
    const GraphicalFunction function = qm::zero::create<GraphicalFunction>(*bare);
    // Without ports the default getters give null instead of reaching into an empty collection.
    EXPECT_FALSE(function->getDefaultInPort());
    EXPECT_FALSE(function->getDefaultOutPort());
    EXPECT_FALSE(function->getDefaultExitPort());
    EXPECT_FALSE(function->getDefaultEntryPort());
    EXPECT_FALSE(function->getDuringPort());
}

TEST_F(CreationTest, ASinglePortIsCreatedAloneAndJoinsItsParent)
{
    auto first = makeContainer<Box::Builder>(3);
    auto second = makeContainer<Box::Builder>(4);
    const Box box = qm::zero::create<Box>(*first);
    const Box other = qm::zero::create<Box>(*second);
    const auto before = model.getElementCount();

    auto builder = make<ContainerOutPort::Builder>();
    builder->doSetLabel(u"p");
    const ContainerOutPort port = builder->createContainerOutPort(false, nil);
    EXPECT_EQ(model.getElementCount(), before + 1);
    EXPECT_FALSE(port->getParent());
    // The first argument tells whether an element made earlier may be handed back: true returns
    // the same port, false insists on a new one and throws, since this builder has been used.
    EXPECT_EQ(builder->createContainerOutPort(true, nil), port);
    EXPECT_THROW(builder->createContainerOutPort(false, nil), std::logic_error);

    // Setting the parent moves the port: it leaves the old collection and goes to the end of the
    // new one. The box's out ports number 1, 2, 2 and 1 over these calls, those of the other box
    // 1, 2 and 1. Naming the same parent twice adds nothing, and a null parent only detaches.
    port->setParent(box);
    ASSERT_EQ(box->getOutPorts().size(), 2U);
    EXPECT_EQ(box->getOutPorts()[1], port);
    EXPECT_EQ(port->getParent(), box);
    port->setParent(box);
    EXPECT_EQ(box->getOutPorts().size(), 2U);
    port->setParent(other);
    EXPECT_EQ(box->getOutPorts().size(), 1U);
    EXPECT_EQ(other->getOutPorts()[1], port);
    port->setParent(Container());
    EXPECT_EQ(other->getOutPorts().size(), 1U);
    EXPECT_FALSE(port->getParent());

    // Each kind goes to its own collection.
    auto in = make<ContainerInPort::Builder>();
    auto exit = make<ContainerExitPort::Builder>();
    auto entry = make<ContainerEntryPort::Builder>();
    in->createContainerInPort(false, nil)->setParent(box);
    exit->createContainerExitPort(false, nil)->setParent(box);
    entry->createContainerEntryPort(false, nil)->setParent(box);
    EXPECT_EQ(box->getInPorts().size(), 2U);
    EXPECT_EQ(box->getExitPorts().size(), 2U);
    EXPECT_EQ(box->getEntryPorts().size(), 2U);
    EXPECT_EQ(box->getOutPorts().size(), 1U);

    auto junctionPort = make<JunctionInPort::Builder>();
    // A junction's port fits no container, and a container port of another model is refused with
    // the library's own exception. The last check shows that the foreign out port left nothing
    // behind in the box.
    EXPECT_THROW(qm::zero::create<JunctionInPort>(*junctionPort)->setParent(box), std::invalid_argument);
    const auto elsewhere = qm::zero::Model::create();
    ContainerOutPort::Builder foreign(elsewhere);
    EXPECT_THROW(foreign.createContainerOutPort(false, nil)->setParent(box), foundation::core::except::Exception);
    EXPECT_EQ(box->getOutPorts().size(), 1U);
}

// Lists the zkIds in collection order, so the checks cover order as well as content.
std::vector<unsigned> zkids(const qm::zero::ReferenceCollection<Transition>& transitions)
{
    std::vector<unsigned> result;
    for (const auto& t : transitions)
        result.push_back(t->getZkid());
    return result;
}

TEST_F(CreationTest, TheSourcePortListsItsOutgoingTransitions)
{
    auto builder = makeContainer<ExclusiveState::Builder>(0);
    builder->doAddOutPorts(make<ContainerOutPort::Builder>());
    builder->doAddJunctions(makeJunction(5));
    builder->doAddTransitions(makeTransition(6));
    builder->doAddTransitions(makeTransition(7));
    const ExclusiveState state = qm::zero::create<ExclusiveState>(*builder);
    const OutPort first = state->getOutPorts()[0];
    const OutPort second = state->getOutPorts()[1];
    const OutPort junctionOut = Junction(state->getJunctions()[0])->getOutPort();
    const Transition t6 = state->getTransitions()[0];
    const Transition t7 = state->getTransitions()[1];

    // The port's list follows from the transitions: setSrcPort() takes the transition out of the
    // old port's list and appends it to the new one's. Repeating the same port adds no second
    // entry.
    t6->setSrcPort(first);
    t7->setSrcPort(first);
    EXPECT_EQ(zkids(first->getOutTransitions()), (std::vector<unsigned>{6, 7}));
    t6->setSrcPort(second);
    t6->setSrcPort(second);
    EXPECT_EQ(zkids(first->getOutTransitions()), (std::vector<unsigned>{7}));
    EXPECT_EQ(zkids(second->getOutTransitions()), (std::vector<unsigned>{6}));
    t7->setSrcPort(junctionOut);
    EXPECT_TRUE(first->getOutTransitions().empty());
    EXPECT_EQ(zkids(junctionOut->getOutTransitions()), (std::vector<unsigned>{7}));
    t7->setSrcPort(OutPort());
    EXPECT_TRUE(junctionOut->getOutTransitions().empty());
    EXPECT_FALSE(t7->getSrcPort());
    // A null source still counts as set: clearing the link doesn't clear the bit.
    EXPECT_TRUE(t7->isSet(Transition::Impl::SrcPortBit));

    const auto elsewhere = qm::zero::Model::create();
    ContainerOutPort::Builder foreign(elsewhere);
    EXPECT_THROW(t6->setSrcPort(foreign.createContainerOutPort(false, nil)), foundation::core::except::Exception);
    EXPECT_EQ(t6->getSrcPort(), second);

    EXPECT_FALSE(t6->isSet(Transition::Impl::DstPortBit));
    t6->setDstPort(state->getDefaultInPort());
    EXPECT_EQ(t6->getDstPort(), state->getDefaultInPort());
}

TEST_F(CreationTest, PairingLinksOnlyTheGivenPort)
{
    const Box box = qm::zero::create<Box>(*makeContainer<Box::Builder>(3));
    const ContainerInPort in = box->getDefaultInPort();
    const ContainerEntryPort entry = box->getDefaultEntryPort();
    // Pairing goes one way: the in port knows its entry port, while the entry port's own field
    // stays null and its bit clear. The same holds for the out port and its exit port.
    in->setEntryPort(entry);
    EXPECT_EQ(in->getEntryPort(), entry);
    EXPECT_FALSE(entry->getInPort());
    EXPECT_FALSE(entry->isSet(ContainerEntryPort::Impl::InPortBit));
    box->getDefaultOutPort()->setExitPort(box->getDefaultExitPort());
    EXPECT_EQ(box->getDefaultOutPort()->getExitPort(), box->getDefaultExitPort());
    EXPECT_FALSE(box->getDefaultExitPort()->getOutPort());
}

TEST_F(CreationTest, ConversionsGiveNullForOtherClasses)
{
    auto builder = makeJunction(5);
    const Junction junction = qm::zero::create<Junction>(*builder);
    const Object object = junction;
    // Converting to a class the element doesn't have gives a null handle rather than an exception,
    // so a conversion doubles as a class test. A null handle converts to null.
    EXPECT_FALSE(Container(object));
    EXPECT_EQ(Junction(object), junction);
    EXPECT_TRUE(object.isa<Object>());
    EXPECT_FALSE(object.isa<Container>());
    EXPECT_TRUE(InPort(junction->getInPort()));
    EXPECT_FALSE(OutPort(junction->getInPort()));
    EXPECT_FALSE(Port(qm::zero::ModelElement()));
}

using ObjectMapTest = IrTest;

TEST_F(ObjectMapTest, InsertionKeepsKeysUniqueWithinTheModel)
{
    auto chartBuilder = make<Chart::Builder>();
    const Chart chart = qm::zero::create<Chart>(*chartBuilder);
    auto& map = chart->getObjectMapMutable();
    auto b5 = makeJunction(5);
    auto c5 = makeJunction(5);
    auto b9 = makeJunction(9);
    auto b2 = makeJunction(2);
    const Junction j5 = qm::zero::create<Junction>(*b5);
    const Junction k5 = qm::zero::create<Junction>(*c5);

    // The key is the object's zkId. A null object is ignored, and inserting the same object twice
    // is no collision.
    map.insert(Object(), qm::zero::ReportCollision);
    EXPECT_TRUE(map.empty());
    map.insert(j5, qm::zero::ReportCollision);
    map.insert(j5, qm::zero::ReportCollision);
    EXPECT_EQ(map.size(), 1U);
    EXPECT_EQ(map[5], j5);
    EXPECT_FALSE(map[42]);

    // A different object under a taken key goes by the given policy: ReportCollision throws and
    // leaves j5 in place, ReplaceExisting then puts k5 there, and KeepExisting leaves k5 although
    // j5 is offered.
    try {
        map.insert(k5, qm::zero::ReportCollision);
        ADD_FAILURE() << "a second object under key 5 was taken";
    } catch (const foundation::core::except::Exception& e) {
        EXPECT_EQ(e.GetID(), "UniquenessConstraint");
    }
    EXPECT_EQ(map[5], j5);
    map.insert(k5, qm::zero::ReplaceExisting);
    EXPECT_EQ(map[5], k5);
    map.insert(j5, qm::zero::KeepExisting);
    EXPECT_EQ(map[5], k5);

    const auto elsewhere = qm::zero::Model::create();
    Junction::Builder foreign(elsewhere);
    foreign.doSetZkid(7);
    try {
        map.insert(qm::zero::create<Junction>(foreign), qm::zero::ReportCollision);
        ADD_FAILURE() << "an object of another model was taken";
    } catch (const foundation::core::except::Exception& e) {
        EXPECT_EQ(e.GetID(), "CannotCreateCrossModelAssociation");
    }
    EXPECT_FALSE(map[7]);

    // Keys 9 and 2 come in after 5, yet the map is iterated in ascending order. The list also
    // shows that looking up 42 and 7 added no entries.
    map.insert(qm::zero::create<Junction>(*b9), qm::zero::ReportCollision);
    map.insert(qm::zero::create<Junction>(*b2), qm::zero::ReportCollision);
    std::vector<unsigned> keys;
    for (const auto& [key, object] : chart->getObjectMap())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<unsigned>{2, 5, 9}));
}

class OutTransitionOrderTest : public IrTest {
protected:
    // A state whose transitions, of zkId `firstZkid + order` for each execution
    // order, in that sequence, all leave its default out port.
    ExclusiveState stateWithOutTransitions(unsigned firstZkid, const std::vector<unsigned>& orders) const
    {
        auto builder = makeContainer<ExclusiveState::Builder>(0);
        for (unsigned order : orders)
            builder->doAddTransitions(makeTransition(firstZkid + order, order));
        const ExclusiveState state = qm::zero::create<ExclusiveState>(*builder);
        // Setting the source ports in collection order gives the port's list the same order: {3,
        // 1, 2} with a first zkId of 10 starts out as 13, 11, 12.
        for (const auto& t : state->getTransitions())
            t->setSrcPort(state->getDefaultOutPort());
        return state;
    }
};

TEST_F(OutTransitionOrderTest, OperationReordersOnlyWhenCommitted)
{
    const ExclusiveState state = stateWithOutTransitions(10, {3, 1, 2});
    const OutPort port = state->getDefaultOutPort();
    auto& transitions = port->getOutTransitionsMutable();
    const auto less = [](const Transition& a, const Transition& b) {
        return a->getExecutionOrder() < b->getExecutionOrder();
    };

    // This collection can be iterated only inside an Operation that has called modifying(); before
    // that begin() throws, and a second Operation on the same collection is refused.
    EXPECT_THROW(transitions.begin(), std::logic_error);
    {
        qm::zero::AbstractOwnedCollection::Operation operation(transitions);
        EXPECT_THROW(qm::zero::AbstractOwnedCollection::Operation{transitions}, std::logic_error);
        EXPECT_THROW(transitions.begin(), std::logic_error);
        operation.modifying();
        // Sorting by execution order turns 13, 11, 12 into 11, 12, 13, and commit() makes it last.
        std::sort(transitions.begin(), transitions.end(), less);
        operation.commit();
    }
    EXPECT_EQ(zkids(port->getOutTransitions()), (std::vector<unsigned>{11, 12, 13}));
    {
        qm::zero::AbstractOwnedCollection::Operation operation(transitions);
        operation.modifying();
        // No commit follows, so the reversed order is undone when the operation ends.
        std::reverse(transitions.begin(), transitions.end());
    }
    EXPECT_EQ(zkids(port->getOutTransitions()), (std::vector<unsigned>{11, 12, 13}));
    {
        qm::zero::AbstractOwnedCollection::Operation operation(transitions);
        // Copying the second entry over the first makes 12, 12, 13: one transition twice and
        // another lost. commit() refuses this because it is no reordering, and the old order
        // returns.
        operation.modifying();
        *transitions.begin() = *(transitions.begin() + 1);
        EXPECT_THROW(operation.commit(), std::logic_error);
    }
    EXPECT_EQ(zkids(port->getOutTransitions()), (std::vector<unsigned>{11, 12, 13}));
}

TEST_F(OutTransitionOrderTest, CommitTellsAPermutationFromAnyOtherChangeAtEverySize)
{
    // With 2 transitions the list is 100, 101. Overwriting the last entry with the first gives
    // 100, 100, which commit() must refuse; the reversal 101, 100 holds the same transitions and
    // is kept.
    for (unsigned count : {2U, 16U, 17U, 40U}) {
        std::vector<unsigned> orders(count);
        std::iota(orders.begin(), orders.end(), 0U);
        const ExclusiveState state = stateWithOutTransitions(100, orders);
        const OutPort port = state->getDefaultOutPort();
        auto& transitions = port->getOutTransitionsMutable();
        const std::vector<unsigned> before = zkids(port->getOutTransitions());
        {
            qm::zero::AbstractOwnedCollection::Operation operation(transitions);
            operation.modifying();
            *(transitions.end() - 1) = *transitions.begin();
            EXPECT_THROW(operation.commit(), std::logic_error) << count;
        }
        EXPECT_EQ(zkids(port->getOutTransitions()), before) << count;
        {
            qm::zero::AbstractOwnedCollection::Operation operation(transitions);
            operation.modifying();
            std::reverse(transitions.begin(), transitions.end());
            operation.commit();
        }
        EXPECT_EQ(zkids(port->getOutTransitions()), std::vector<unsigned>(before.rbegin(), before.rend())) << count;
    }
}

} // namespace
} // namespace ir_test
