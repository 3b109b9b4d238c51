/*
 * Creates elements from builders and takes them apart again. createElement builds one element in
 * the model's arena and registers it, and cascadeFrom then creates the children its builder holds.
 * An Orchestrator runs these steps for a root builder in a fixed order: notifyCreated, then
 * cascadeCreation. The forget helpers undo references when elements leave the model.
 */
#include "model_impl.hpp"

#include <qm/zero/collections.hpp>
#include <qm/zero/report_exception.hpp>
#include <qm0/messages.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace qm::zero {

// Handles

Model ModelElement::getModel() const noexcept
{
    return impl_ == nullptr ? Model() : impl_->getModel();
}

const ClassInfo& ModelElement::classInfo()
{
    static const ClassInfo info{"ModelElement", nullptr};
    return info;
}

// Builders

ModelElement::Builder::Builder(const Model& model) : model_(model)
{
    if (!model_)
        throw std::invalid_argument("qm::zero: a builder needs a model");
}

ModelElement::Builder::~Builder() = default;

ModelElement ModelElement::Builder::getCreatedElement() const noexcept
{
    // The builder remembers a serial and not a handle, so an element that was rolled back reads as
    // null here.
    return createdSerial_ == notCreated ? ModelElement() : model_.getImpl()->find(createdSerial_);
}

ModelElement::Impl* ModelElement::Builder::placeElement(std::size_t size, ConstructElement construct) const
{
    ElementArena& arena = model_.getImpl()->arena;
    void* const storage = arena.allocate(size);
    Impl* element = nullptr;
    try {
        element = construct(storage, *this);
    } catch (...) {
        // No element exists yet to return its own storage, so a throwing constructor must be
        // cleaned up here.
        arena.deallocate(storage, size);
        throw;
    }
    // destroy() needs both fields to give the storage back; the size must fit in 32 bits.
    element->arena_ = &arena;
    element->size_ = static_cast<std::uint32_t>(size);
    return element;
}

void ModelElement::Builder::refuseChild(const Builder& child, const ClassInfo& required) const
{
    // Checked first, so a child wrong in both model and class is reported as cross-model.
    if (child.model_ != model_)
        reportException(qm0::messages::CannotCreateCrossModelAssociation());
    throw std::invalid_argument(std::string("qm::zero: a builder of ") + child.getClassInfo().name +
                                " cannot fill a field of " + required.name);
}

// Elements

ModelElement::Impl::Impl(const Builder& builder) : set_(builder.set_) {}

ModelElement::Impl::~Impl() = default;

const boost::uuids::uuid& ModelElement::Impl::nilUuid() noexcept
{
    static const boost::uuids::uuid nil{};
    return nil;
}

void ModelElement::Impl::destroy() const noexcept
{
    // Copied out first, because the fields are gone once the destructor has run.
    ElementArena* const arena = arena_;
    const std::size_t size = size_;
    auto* const storage = const_cast<Impl*>(this);
    storage->~Impl();
    arena->deallocate(storage, size);
}

Model ModelElement::Impl::getModel() const noexcept
{
    return Model(model_);
}

ModelElement ModelElement::Impl::getOwner() const noexcept
{
    return ModelElement(owner_);
}

ModelElement ModelElement::Impl::self() const noexcept
{
    return ModelElement(const_cast<Impl*>(this));
}

ModelElement ModelElement::Impl::createChild(Builder& child)
{
    ModelElement element = createElement(child, boost::uuids::nil_uuid());
    // The owner is set before the cascade, so descendants are created under an element that
    // already knows its place.
    element.impl_->owner_ = this;
    element.impl_->cascadeFrom(child);
    return element;
}

void ModelElement::Impl::refuseAssociation()
{
    reportException(qm0::messages::CannotCreateCrossModelAssociation());
}

void ModelElement::Impl::forgetOwned(ModelElement& child, const ReferenceFilter& drop) noexcept
{
    if (child && drop(*child.impl_)) {
        // Must precede the reset, which empties the handle and may end the child's life.
        release(child);
        child = ModelElement();
    }
}

void ModelElement::Impl::forgetOwned(ReferenceCollectionBase& children, const ReferenceFilter& drop)
{
    if (drop.dropsAll()) {
        for (std::size_t i = 0, n = children.size(); i != n; ++i)
            release(children.elementAt(i));
        children.clear();
        return;
    }
    children.removeIf([&](const ModelElement& child) {
        if (!drop(*child.impl_))
            return false;
        release(child);
        return true;
    });
}

void ModelElement::Impl::forgetLink(ModelElement& target, const ReferenceFilter& drop) noexcept
{
    // A link does not own its target, so there is nothing to release.
    if (target && drop(*target.impl_))
        target = ModelElement();
}

void ModelElement::Impl::cascadeFrom(Builder&) {}

void ModelElement::Impl::forgetReferences(const ReferenceFilter&) {}

// Creation

ModelElement createElement(const ModelElement::Builder& builder, const boost::uuids::uuid& id)
{
    // After a rollback this is null again, so the same builder may create anew.
    if (builder.getCreatedElement())
        throw std::logic_error(std::string("qm::zero: the element of this ") + builder.getClassInfo().name +
                               " builder has been created already");
    ModelElement element(builder.newElement());
    if (!id.is_nil())
        element.getImpl()->uuid_ = std::make_unique<const boost::uuids::uuid>(id);
    builder.model_.getImpl()->add(*element.getImpl());
    // add() assigns the serial, so it can be read only afterwards.
    builder.createdSerial_ = element.getImpl()->serial_;
    return element;
}

ModelElement createWithinCreation(ModelElement::Builder& builder, const boost::uuids::uuid& id)
{
    // A builder reached twice in one creation yields one element; the second id is ignored.
    if (ModelElement existing = builder.getCreatedElement())
        return existing;
    ModelElement element = createElement(builder, id);
    element.getImpl()->cascadeFrom(builder);
    return element;
}

// The transaction opens before the root element is made, so its mark precedes everything the
// creation adds.
ModelElement::Builder::Orchestrator::Orchestrator(Builder& root) : root_(root), transaction_(root.getModel()) {}

ModelElement::Builder::Orchestrator::~Orchestrator() = default;

void ModelElement::Builder::Orchestrator::notifyCreated(const ModelElement& element)
{
    if (!element || element != root_.getCreatedElement())
        throw std::logic_error("qm::zero: notifyCreated expects the element made from the root builder");
    element_ = element;
}

void ModelElement::Builder::Orchestrator::cascadeCreation()
{
    if (!element_)
        throw std::logic_error("qm::zero: cascadeCreation before notifyCreated");
    if (cascaded_)
        throw std::logic_error("qm::zero: cascadeCreation runs once per creation");
    // Set before the cascade, so a run that throws halfway cannot be repeated.
    cascaded_ = true;
    element_.getImpl()->cascadeFrom(root_);
}

} // namespace qm::zero
