#pragma once

// Models and their elements.
//
// A Model owns every element created in it, in creation order. Elements are
// reached through reference-counted handles (ModelElement and the classes
// derived from it); a handle never keeps the model alive. When the model goes
// away, or a Transaction rolls back, the elements concerned leave the model:
// they drop every reference they hold to other elements, so cycles between
// elements never outlive their model, and a handle still held elsewhere keeps
// a detached element that belongs to no model.
//
// Elements are created from builders in one creation:
//
//     qm::zero::ModelElement::Builder::Orchestrator orchestrator(rootBuilder);
//     X root(rootBuilder, boost::uuids::nil_uuid()); // the root from its builder
//     orchestrator.notifyCreated(root);
//     orchestrator.cascadeCreation();                // the builder's children, depth first
//     orchestrator.commit();                         // else the destructor removes them all
//
// qm::zero::create<X>(rootBuilder) does exactly this.
//
// Nothing here is thread-safe; one thread uses a model at a time.

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace qm::zero {

class ModelElement;
class ReferenceCollectionBase;

class Model {
public:
    class Impl;

    Model() noexcept = default; // null
    static Model create();

    Model(const Model& other) noexcept;
    Model(Model&& other) noexcept;
    Model& operator=(const Model& other) noexcept;
    Model& operator=(Model&& other) noexcept;
    ~Model();

    explicit operator bool() const noexcept { return impl_ != nullptr; }
    Impl* getImpl() const noexcept { return impl_; }

    // Number of elements the model holds; 0 for a null model.
    std::size_t getElementCount() const noexcept;
    bool contains(const ModelElement& element) const noexcept;

    friend bool operator==(const Model& a, const Model& b) noexcept { return a.impl_ == b.impl_; }
    friend bool operator!=(const Model& a, const Model& b) noexcept { return a.impl_ != b.impl_; }

private:
    friend class ModelElement;
    explicit Model(Impl* impl) noexcept; // adds a reference

    Impl* impl_ = nullptr;
};

// Everything created in the model while a transaction is open is removed again
// when the transaction ends without commit(). Transactions nest.
class Transaction {
public:
    explicit Transaction(const Model& model);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit() noexcept { committed_ = true; }
    bool isCommitted() const noexcept { return committed_; }

private:
    Model model_;
    std::uint64_t mark_;
    bool committed_ = false;
};

// The class of an element or of the element a builder makes; single inheritance.
struct ClassInfo {
    const char* name;
    const ClassInfo* base;

    bool isA(const ClassInfo& other) const noexcept
    {
        for (const ClassInfo* c = this; c != nullptr; c = c->base) {
            if (c == &other)
                return true;
        }
        return false;
    }
};

class ModelElement {
public:
    class Impl;
    class Builder;

    ModelElement() noexcept = default; // null
    ModelElement(const ModelElement& other) noexcept : ModelElement(other.impl_) {}
    ModelElement(ModelElement&& other) noexcept : impl_(other.impl_) { other.impl_ = nullptr; }
    ModelElement& operator=(const ModelElement& other) noexcept;
    ModelElement& operator=(ModelElement&& other) noexcept;
    ~ModelElement();

    explicit operator bool() const noexcept { return impl_ != nullptr; }
    Impl* getImpl() const noexcept { return impl_; }

    // The model that holds the element; null for a null or detached element.
    Model getModel() const noexcept;

    // Whether the element is a T (false for a null element).
    template <class T>
    bool isa() const noexcept;

    static const ClassInfo& classInfo();

    friend bool operator==(const ModelElement& a, const ModelElement& b) noexcept { return a.impl_ == b.impl_; }
    friend bool operator!=(const ModelElement& a, const ModelElement& b) noexcept { return a.impl_ != b.impl_; }

protected:
    explicit ModelElement(Impl* impl) noexcept; // adds a reference

private:
    friend class Model::Impl;
    friend ModelElement createElement(const Builder& builder, const boost::uuids::uuid& id);

    Impl* impl_ = nullptr;
};

class ElementArena;

// Decides, for the reference bookkeeping, which referenced elements to let go.
// The filter that drops everything is told apart, so that an element leaving
// with all its references clears its collections at once.
class ReferenceFilter {
public:
    using Test = bool (*)(const ModelElement::Impl&);

    explicit ReferenceFilter(Test test) noexcept : test_(test) {}
    static ReferenceFilter all() noexcept { return ReferenceFilter(nullptr); }

    bool dropsAll() const noexcept { return test_ == nullptr; }
    bool operator()(const ModelElement::Impl& element) const { return test_ == nullptr || test_(element); }

private:
    Test test_;
};

// Base of every builder. A builder carries the values of its element's fields
// and a word with one bit per field that records which fields were set; child
// builders are owned by their parent builder.
class ModelElement::Builder {
public:
    class Orchestrator;

    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    virtual ~Builder();

    const Model& getModel() const noexcept { return model_; }
    bool isSet(int bit) const noexcept { return ((set_ >> bit) & 1U) != 0; }
    std::uint64_t getSetFields() const noexcept { return set_; }

    // The element made from this builder; null before its creation and once
    // its model no longer holds it.
    ModelElement getCreatedElement() const noexcept;

    virtual const ClassInfo& getClassInfo() const = 0;

protected:
    explicit Builder(const Model& model); // std::invalid_argument for a null model

    // Inline, as every field a builder is given goes through these two.
    void markSet(int bit, bool set = true) noexcept
    {
        const auto mask = std::uint64_t{1} << bit;
        set_ = set ? (set_ | mask) : (set_ & ~mask);
    }

    // A child builder must belong to the same model (else
    // CannotCreateCrossModelAssociation is reported) and make an element of
    // the field's class (else std::invalid_argument). Null passes.
    void checkChild(const Builder* child, const ClassInfo& required) const
    {
        if (child != nullptr && (child->model_ != model_ || !child->getClassInfo().isA(required)))
            refuseChild(*child, required);
    }

    // Constructs a new element in storage of the builder's model; newElement's work.
    using ConstructElement = Impl* (*)(void* storage, const Builder& builder);
    Impl* placeElement(std::size_t size, ConstructElement construct) const;

private:
    [[noreturn]] void refuseChild(const Builder& child, const ClassInfo& required) const;

    friend class ModelElement::Impl;
    friend ModelElement createElement(const Builder& builder, const boost::uuids::uuid& id);

    // A new element of the builder's class, with the builder's values.
    virtual Impl* newElement() const = 0;

    Model model_;
    std::uint64_t set_ = 0;
    // The serial of the element made from this builder, which the model finds
    // while it holds the element; the builder keeps no reference to it.
    mutable std::uint64_t createdSerial_ = notCreated;
    static constexpr std::uint64_t notCreated = ~std::uint64_t{0};
};

// Base of every element.
class ModelElement::Impl {
public:
    // Root of the builder classes of the element classes.
    using BuilderImpl = ModelElement::Builder;
    // Field bits of derived classes count on from here.
    enum : int { bitsEnd = 0 };

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl();
    // Elements live in their model's storage (Builder::placeElement).
    static void* operator new(std::size_t) = delete;

    void addRef() const noexcept { ++refs_; }
    void removeRef() const noexcept
    {
        if (--refs_ == 0)
            destroy();
    }
    long getRefCount() const noexcept { return refs_; }

    virtual const ClassInfo& getClassInfo() const = 0;

    Model getModel() const noexcept;
    bool isAttached() const noexcept { return model_ != nullptr; }
    // Whether both elements are held by one model.
    bool isInModelOf(const Impl& other) const noexcept { return model_ != nullptr && model_ == other.model_; }

    // The element whose field or collection holds this one; null for a root.
    ModelElement getOwner() const noexcept;
    const boost::uuids::uuid& getUuid() const noexcept { return uuid_ ? *uuid_ : nilUuid(); }

    // Whether the builder set the field of the bit (or, for a link, whether a
    // setter set it after the creation).
    bool isSet(int bit) const noexcept { return ((set_ >> bit) & 1U) != 0; }
    std::uint64_t getSetFields() const noexcept { return set_; }

protected:
    explicit Impl(const Builder& builder);

    void markSet(int bit, bool set = true) noexcept
    {
        const auto mask = std::uint64_t{1} << bit;
        set_ = set ? (set_ | mask) : (set_ & ~mask);
    }
    ModelElement self() const noexcept;

    // The element of a child builder, created in this element's model, owned
    // by this element, with its own children.
    ModelElement createChild(Builder& child);
    // Reports CannotCreateCrossModelAssociation unless the target is null or
    // an element of this element's model.
    void checkAssociation(const ModelElement& target) const
    {
        if (target && !target.impl_->isInModelOf(*this))
            refuseAssociation();
    }
    // Ownership of an element placed in, or taken out of, one of this
    // element's fields or collections.
    void adopt(const ModelElement& child) noexcept
    {
        if (child)
            child.impl_->owner_ = this;
    }
    void release(const ModelElement& child) noexcept
    {
        if (child && child.impl_->owner_ == this)
            child.impl_->owner_ = nullptr;
    }

    // Building blocks of forgetReferences.
    void forgetOwned(ModelElement& child, const ReferenceFilter& drop) noexcept;
    void forgetOwned(ReferenceCollectionBase& children, const ReferenceFilter& drop);
    static void forgetLink(ModelElement& target, const ReferenceFilter& drop) noexcept;

    // Creates the elements of the builder's child builders (the builder is the
    // one this element was made from).
    virtual void cascadeFrom(Builder& builder);
    // Lets go of every referenced element that drop selects.
    virtual void forgetReferences(const ReferenceFilter& drop);

private:
    friend class Model::Impl;
    friend class ModelElement::Builder;
    friend class ModelElement::Builder::Orchestrator;

    void destroy() const noexcept;
    [[noreturn]] static void refuseAssociation();
    friend ModelElement createElement(const Builder& builder, const boost::uuids::uuid& id);
    friend ModelElement createWithinCreation(Builder& builder, const boost::uuids::uuid& id);

    static const boost::uuids::uuid& nilUuid() noexcept;

    Model::Impl* model_ = nullptr;
    Impl* owner_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint64_t set_ = 0;
    std::unique_ptr<const boost::uuids::uuid> uuid_; // null for the nil identifier
    ElementArena* arena_ = nullptr;                    // where the element's storage goes back
    std::uint32_t size_ = 0;                           // of the element's storage
    // Last, so that the first field of a derived class may take the padding after it.
    mutable std::uint32_t refs_ = 0;
};

inline ModelElement::ModelElement(Impl* impl) noexcept : impl_(impl)
{
    if (impl_ != nullptr)
        impl_->addRef();
}

inline ModelElement& ModelElement::operator=(const ModelElement& other) noexcept
{
    if (other.impl_ != nullptr)
        other.impl_->addRef();
    Impl* const old = impl_;
    impl_ = other.impl_;
    if (old != nullptr)
        old->removeRef();
    return *this;
}

inline ModelElement& ModelElement::operator=(ModelElement&& other) noexcept
{
    if (this == &other)
        return *this;
    Impl* const old = impl_;
    impl_ = other.impl_;
    other.impl_ = nullptr;
    if (old != nullptr)
        old->removeRef();
    return *this;
}

inline ModelElement::~ModelElement()
{
    if (impl_ != nullptr)
        impl_->removeRef();
}

// One creation of a builder tree; see the top of this file. An orchestrator
// destroyed before commit() removes everything created since it was made.
class ModelElement::Builder::Orchestrator {
public:
    explicit Orchestrator(Builder& root);
    Orchestrator(const Orchestrator&) = delete;
    Orchestrator& operator=(const Orchestrator&) = delete;
    ~Orchestrator();

    // The root's element, made from the root builder (std::logic_error otherwise).
    void notifyCreated(const ModelElement& element);
    // Creates the elements of the root's child builders, recursively.
    void cascadeCreation();
    void commit() noexcept { transaction_.commit(); }

private:
    Builder& root_;
    Transaction transaction_;
    ModelElement element_;
    bool cascaded_ = false;
};

// The element of a builder alone, without its children: the first step of a
// creation. std::logic_error when the builder's element exists already.
ModelElement createElement(const ModelElement::Builder& builder, const boost::uuids::uuid& id);

// A builder taken up by a running creation: the element made from it already,
// or else a new one with its children, left to the running creation's commit.
ModelElement createWithinCreation(ModelElement::Builder& builder, const boost::uuids::uuid& id);

// One whole creation of a builder tree, committed; T is the root's class.
template <class T>
T create(ModelElement::Builder& root, const boost::uuids::uuid& id = boost::uuids::nil_uuid())
{
    ModelElement::Builder::Orchestrator orchestrator(root);
    T element(root, id);
    orchestrator.notifyCreated(element);
    orchestrator.cascadeCreation();
    orchestrator.commit();
    return element;
}

template <class T>
bool ModelElement::isa() const noexcept
{
    return impl_ != nullptr && impl_->getClassInfo().isA(T::classInfo());
}

} // namespace qm::zero
