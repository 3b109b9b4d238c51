/*
 * Checks the builders of the IR elements: setters record themselves in the set-field bits, a
 * builder owns the child builders handed to it and refuses unfit ones, and the typed adders do the
 * same as their doAdd forms. Builders are filled first; qm::zero::create() then turns one, with
 * the children below it, into elements of the model. Builders and created elements both carry the
 * bits that getSetFields() returns, which makes the two comparable.
 */
#include "ir_support.hpp"

#include <foundation/core/except/exception.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ir_test {
namespace {

using BuilderTest = IrTest;

TEST_F(BuilderTest, EachSetterMarksItsOwnBitFirst)
{
    struct Case {
        const char* setter;
        std::function<void(Data::Builder&)> call;
        int bit;
    };
    // Some rows pass false: the bit tells that the setter ran, not that the value is true or
    // non-zero. The qualified doSetName call names the version of the Symbol base outright.
    const std::vector<Case> cases = {
        {"doSetZkid", [](Data::Builder& b) { b.doSetZkid(7); }, Data::Impl::ZkidBit},
        {"doSetNumber", [](Data::Builder& b) { b.doSetNumber(2); }, Data::Impl::NumberBit},
        {"doSetDescription", [](Data::Builder& b) { b.doSetDescription(u"d"); }, Data::Impl::DescriptionBit},
        {"doSetHasDbObject", [](Data::Builder& b) { b.doSetHasDbObject(false); }, Data::Impl::HasDbObjectBit},
        {"doSetName", [](Data::Builder& b) { b.TK::ir::Symbol::Impl::BuilderImpl::doSetName(u"x"); },
         Data::Impl::NameBit},
        {"doSetScope", [](Data::Builder& b) { b.doSetScope(DataScope::Input); }, Data::Impl::ScopeBit},
        {"doSetIsTunable", [](Data::Builder& b) { b.doSetIsTunable(false); }, Data::Impl::IsTunableBit},
        {"doSetIsIncludedInStateConfig", [](Data::Builder& b) { b.doSetIsIncludedInStateConfig(true); },
         Data::Impl::IsIncludedInStateConfigBit},
    };
    std::vector<int> bits;
    for (const auto& c : cases) {
        // A fresh builder for each row, so the comparison with a single shifted bit also fails
        // when a setter marks a second field. Bit 3, for instance, must give exactly 8.
        Data::Builder builder(model);
        EXPECT_EQ(builder.getSetFields(), 0U);
        c.call(builder);
        EXPECT_EQ(builder.getSetFields(), std::uint64_t{1} << c.bit) << c.setter;
        bits.push_back(c.bit);
    }
    // adjacent_find sees only neighbours, so sorting has to bring duplicates together first.
    std::sort(bits.begin(), bits.end());
    EXPECT_EQ(std::adjacent_find(bits.begin(), bits.end()), bits.end()) << "bits overlap";

    Data::Builder data(model);
    data.doSetZkid(9);
    data.doSetScope(DataScope::Parameter);
    EXPECT_EQ(data.getZkid(), 9U);
    EXPECT_EQ(data.getScope(), DataScope::Parameter);
}

// bitsEnd is the first number free after a class's bits, and a derived class counts on from there.
// Siblings therefore share numbers: State's HistoryBit equals Box's ExecutionOrderBit, so a bit
// means something only together with its class.
TEST_F(BuilderTest, BitsOfDerivedClassesFollowTheirBases)
{
    EXPECT_EQ(Object::Impl::ZkidBit, 0);
    EXPECT_EQ(Container::Impl::NameBit, Object::Impl::bitsEnd);
    EXPECT_EQ(State::Impl::HistoryBit, Container::Impl::bitsEnd);
    EXPECT_EQ(Box::Impl::ExecutionOrderBit, Container::Impl::bitsEnd);
    EXPECT_EQ(Data::Impl::ScopeBit, Symbol::Impl::bitsEnd);
    EXPECT_EQ(Chart::Impl::IsKroBasedBit, 0);
}

TEST_F(BuilderTest, ChildBuildersAreOwnedAndANullChildUnsetsItsField)
{
    Data::Builder data(model);
    auto variable = make<Variable::Builder>();
    // Taken before the move, which leaves `variable` empty; an equal address later shows that the
    // builder was taken over and not copied.
    const auto* given = variable.get();
    data.doSetVariable(std::move(variable));
    EXPECT_TRUE(data.isSet(Data::Impl::VariableBit));
    EXPECT_EQ(data.getVariable(), given);

    data.doSetVariable(make<Variable::Builder>()); // the first one is destroyed
    EXPECT_NE(data.getVariable(), nullptr);
    data.doSetVariable(nullptr);
    EXPECT_FALSE(data.isSet(Data::Impl::VariableBit));
    EXPECT_EQ(data.getVariable(), nullptr);

    Box::Builder box(model);
    // A null child acts differently on a collection: the field counts as set with nothing in it,
    // whereas doSetVariable(nullptr) clears the bit.
    box.doAddSymbols(nullptr);
    EXPECT_TRUE(box.isSet(Box::Impl::SymbolsBit));
    EXPECT_TRUE(box.getSymbols().empty());
    auto event = make<Event::Builder>();
    const auto* eventAddress = event.get();
    box.doAddSymbols(std::move(event));
    ASSERT_EQ(box.getSymbols().size(), 1U);
    EXPECT_EQ(box.getSymbols().front().get(), eventAddress);
}

TEST_F(BuilderTest, RefusesChildrenOfAnotherModelOrClass)
{
    const auto other = qm::zero::Model::create();
    Data::Builder data(model);
    // The ID has to be read from the exception, which EXPECT_THROW can't do; ADD_FAILURE covers
    // the case where nothing is thrown.
    try {
        data.doSetVariable(std::make_unique<Variable::Builder>(other));
        ADD_FAILURE() << "a variable of another model was taken";
    } catch (const foundation::core::except::Exception& e) {
        EXPECT_EQ(e.GetID(), "CannotCreateCrossModelAssociation");
    }
    EXPECT_FALSE(data.isSet(Data::Impl::VariableBit));

    // Children of the wrong class end in std::invalid_argument and leave no trace: the bit stays
    // clear and the collection empty.
    Chart::Builder chart(model);
    EXPECT_THROW(chart.doSetTopVirtualState(make<Box::Builder>()), std::invalid_argument);
    EXPECT_FALSE(chart.isSet(Chart::Impl::TopVirtualStateBit));
    Box::Builder box(model);
    EXPECT_THROW(box.doAddContainers(make<Data::Builder>()), std::invalid_argument);
    EXPECT_THROW(box.doAddInPorts(make<ContainerOutPort::Builder>()), std::invalid_argument);
    EXPECT_TRUE(box.getContainers().empty());

    EXPECT_THROW(Data::Builder{qm::zero::Model()}, std::invalid_argument);
}

TEST_F(BuilderTest, TypedAddersEqualTheirDoAdd)
{
    // Both builders get the same children in the same order, one by the typed adders and one by
    // the doAdd forms. Equal bits alone would miss a child dropped after its bit was set, so the
    // collections of the created states are counted as well.
    auto typed = make<ExclusiveState::Builder>();
    auto plain = make<ExclusiveState::Builder>();
    typed->addInPorts(make<ContainerInPort::Builder>());
    typed->addOutPorts(make<ContainerOutPort::Builder>());
    typed->addExitPorts(make<ContainerExitPort::Builder>());
    typed->addEntryPorts(make<ContainerEntryPort::Builder>());
    typed->setDuringPort(make<ContainerDuringPort::Builder>());
    typed->setReentryPort(make<ContainerReentryPort::Builder>());
    typed->addSymbols(make<Message::Builder>());
    typed->addContainers(make<AtomicBox::Builder>());
    typed->addJunctions(make<Junction::Builder>());
    typed->addTransitions(make<Transition::Builder>());
    plain->doAddInPorts(make<ContainerInPort::Builder>());
    plain->doAddOutPorts(make<ContainerOutPort::Builder>());
    plain->doAddExitPorts(make<ContainerExitPort::Builder>());
    plain->doAddEntryPorts(make<ContainerEntryPort::Builder>());
    plain->doSetDuringPort(make<ContainerDuringPort::Builder>());
    plain->doSetReentryPort(make<ContainerReentryPort::Builder>());
    plain->doAddSymbols(make<Message::Builder>());
    plain->doAddContainers(make<AtomicBox::Builder>());
    plain->doAddJunctions(make<Junction::Builder>());
    plain->doAddTransitions(make<Transition::Builder>());
    EXPECT_EQ(typed->getSetFields(), plain->getSetFields());

    Junction::Builder typedJunction(model);
    Junction::Builder plainJunction(model);
    typedJunction.setInPort(make<JunctionInPort::Builder>());
    typedJunction.setOutPort(make<JunctionOutPort::Builder>());
    plainJunction.doSetInPort(make<JunctionInPort::Builder>());
    plainJunction.doSetOutPort(make<JunctionOutPort::Builder>());
    EXPECT_EQ(typedJunction.getSetFields(), plainJunction.getSetFields());

    const auto a = qm::zero::create<ExclusiveState>(*typed);
    const auto b = qm::zero::create<ExclusiveState>(*plain);
    EXPECT_EQ(a->getSetFields(), b->getSetFields());
    for (const auto* state : {&a, &b}) {
        const auto& s = *state;
        EXPECT_EQ(s->getInPorts().size(), 1U);
        EXPECT_EQ(s->getOutPorts().size(), 1U);
        EXPECT_EQ(s->getExitPorts().size(), 1U);
        EXPECT_EQ(s->getEntryPorts().size(), 1U);
        EXPECT_TRUE(s->getDuringPort());
        EXPECT_TRUE(s->getReentryPort());
        ASSERT_EQ(s->getSymbols().size(), 1U);
        // The collection is typed by the base, yet the element keeps the class of the builder that
        // was put in.
        EXPECT_TRUE(s->getSymbols()[0].isa<Message>());
        ASSERT_EQ(s->getContainers().size(), 1U);
        EXPECT_TRUE(s->getContainers()[0].isa<AtomicBox>());
        EXPECT_EQ(s->getJunctions().size(), 1U);
        EXPECT_EQ(s->getTransitions().size(), 1U);
    }
}

TEST_F(BuilderTest, TextsAreTheElementsOwnOnceCreated)
{
    struct Case {
        std::u16string first;
        std::u16string then;
    };
    // The second text replaces the first in the builder once the element exists. In the third row
    // the builder ends up empty while the element still reads "short".
    const std::vector<Case> cases = {
        {u"", u""},
        {u"", u"later"},
        {u"short", u""},
        {u"a description longer than the inline buffer", u"x"},
        {u"same", u"same"},
    };
    for (const auto& c : cases) {
        auto builder = make<Data::Builder>();
        builder->doSetDescription(u"overwritten before the creation");
        builder->doSetDescription(c.first);
        const Data data = qm::zero::create<Data>(*builder);
        builder->doSetDescription(c.then);
        EXPECT_EQ(builder->getDescription(), c.then);
        EXPECT_EQ(data->getDescription(), c.first);
        EXPECT_EQ(data->getName(), u"");

        // With the builder destroyed, a text that still pointed into it would dangle.
        builder.reset();
        EXPECT_EQ(data->getDescription(), c.first);
    }
}

} // namespace
} // namespace ir_test
