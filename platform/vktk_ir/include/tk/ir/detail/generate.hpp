/*
 * Turns a table of fields into class declarations. A table applies one of five macros to each
 * field, passed in the order value, child, list, link, extra, and each expansion here supplies a
 * different five. A builder call stores a value or child builder in the receiver and marks the
 * field's bit; the element is then constructed from the receiver. Both sides use the same bit
 * numbers, because the element starts with a copy of the builder's set word. Expansion order
 * matters: a base comes before its subclasses, and an element class before its receiver and its
 * handle inlines.
 */
#pragma once

// Declarations generated from the tables of tk/ir/fields.hpp. For a class
// Name with base Base the header gets, in this order:
//
//   the handle     class Name : public Base { class Impl; class Builder; ... };
//   the element    class Name::Impl : public Base::Impl { TK_IR_IMPL_BODY(Name, Base) ... };
//                  (written in tk/ir/ir.hpp, where hand-written queries join it)
//   the receiver   class Name::Impl::BuilderImpl : public Base::Impl::BuilderImpl
//   the builder    class Name::Builder : public Name::Impl::BuilderImpl, public Mixin<Name::Builder>
//
// Field Foo becomes: the bit FooBit of Name::Impl, numbered on from the base's
// bits; doSetFoo / doAddFoo on the receiver, which mark the bit and store the
// value; getFoo() on the receiver (what was given) and on the element (what
// was created); a LINK also gets setFoo() on the element.

#define TK_IR_NONE(...)

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <string>

namespace TK::ir::detail {

// The storage of a value field, in the element and in its builder.
template <class T>
class Stored {
public:
    const T& get() const noexcept { return value_; }
    void set(const T& value) { value_ = value; }

private:
    // Value-initialised, so a number nobody set reads as 0 and a flag as false. Only the field's
    // bit tells this from a 0 that was given.
    T value_{};
};

// Most texts of the IR are empty (descriptions, port labels), so a text is
// kept apart and an empty one costs a pointer; an element shares the text of
// its builder instead of copying it. A text that only one holder has is
// changed in place, so a reference that get() gave on it stays valid.
template <>
class Stored<std::u16string> {
public:
    // A reference taken while text_ is null is bound to the shared empty string, so a later set()
    // does not show through it.
    const std::u16string& get() const noexcept { return text_ ? text_->text : empty(); }
    void set(const std::u16string& value)
    {
        // Copy on write. Say a builder holds "A" and its element shares it, so the count is 2:
        // setting "B" on the builder allocates a new text and the element still reads "A". Now the
        // builder is the only holder of "B", so setting "C" overwrites that text in place. Without
        // the count test, changing a builder would change elements already created from it.
        if (text_ && text_->use_count() == 1)
            text_->text = value;
        else if (value.empty())
            text_.reset();
        else
            text_ = new Text(value);
    }

private:
    // The count starts at 0 and the intrusive_ptr raises it to 1. It is not atomic, so holders of
    // one text must not be copied, set or destroyed on different threads at the same time, even if
    // they belong to different elements.
    struct Text : boost::intrusive_ref_counter<Text, boost::thread_unsafe_counter> {
        explicit Text(const std::u16string& value) : text(value) {}
        std::u16string text;
    };

    static const std::u16string& empty() noexcept
    {
        // A function static outlives the call, so get() can return it by reference.
        static const std::u16string none;
        return none;
    }

    // Null means empty, but a text emptied in place stays allocated, so test get().empty() and not
    // this pointer. Copying a Stored copies only the pointer, which is how a text comes to be
    // shared.
    boost::intrusive_ptr<Text> text_;
};

} // namespace TK::ir::detail

// Handles

#define TK_IR_DECLARE_HANDLE(Name, Base)                                                          \
    class Name : public Base {                                                                    \
    public:                                                                                       \
        class Impl;                                                                               \
        class Builder;                                                                            \
        Name() noexcept = default;                                                                \
        /* Null when the element is none of this class. */                                        \
        explicit Name(const ::qm::zero::ModelElement& element) noexcept;                          \
        /* The element of a builder of this class or a subclass, without its children: */        \
        /* the first step of a creation. */                                                       \
        Name(const ::qm::zero::ModelElement::Builder& builder, const ::boost::uuids::uuid& id);   \
        Impl* operator->() const noexcept;                                                        \
        Impl& operator*() const noexcept;                                                         \
        static const ::qm::zero::ClassInfo& classInfo();                                          \
    };

// Mixin matters only to TK_IR_DECLARE_BUILDER. It is accepted and dropped here so that both macros
// can be given the same three arguments.
#define TK_IR_DECLARE_CONCRETE_HANDLE(Name, Base, Mixin) TK_IR_DECLARE_HANDLE(Name, Base)

// Kept apart from the handle's declaration because the static_cast compiles only once Name::Impl
// is complete and known to derive from the base element. The cast checks nothing at run time; it
// relies on the handle being null when the element is of another class. On a null handle
// operator-> gives a null pointer, and operator* must not be used.
#define TK_IR_HANDLE_INLINES(Name, Base)                                                          \
    inline Name::Impl* Name::operator->() const noexcept                                          \
    {                                                                                             \
        return static_cast<Impl*>(getImpl());                                                     \
    }                                                                                             \
    inline Name::Impl& Name::operator*() const noexcept                                           \
    {                                                                                             \
        return *static_cast<Impl*>(getImpl());                                                    \
    }

#define TK_IR_CONCRETE_HANDLE_INLINES(Name, Base, Mixin) TK_IR_HANDLE_INLINES(Name, Base)

// Elements

#define TK_IR_BIT(Field, ...) Field##Bit,
// Serves both the element and the receiver, since both keep values in Stored. It returns the
// default for a field that was never set.
#define TK_IR_VALUE_GETTER(Field, Type)                                                           \
    Type const& get##Field() const noexcept                                                       \
    {                                                                                             \
        return m_##Field.get();                                                                   \
    }
// Returns the stored handle itself, which is null until the field is filled and again after its
// target has been forgotten.
#define TK_IR_HANDLE_GETTER(Field, Type)                                                          \
    Type const& get##Field() const noexcept                                                       \
    {                                                                                             \
        return m_##Field;                                                                         \
    }
// Place plays no part in access; it is taken only because a child field passes three arguments.
#define TK_IR_CHILD_GETTER(Field, Type, Place) TK_IR_HANDLE_GETTER(Field, Type)
#define TK_IR_LIST_GETTER(Field, Type, Place)                                                     \
    const ::qm::zero::ReferenceCollection<Type>& get##Field() const noexcept                      \
    {                                                                                             \
        return m_##Field;                                                                         \
    }
// The check comes first, so when it throws, both the bit and the old target are unchanged. The bit
// is marked for whatever target passes and is not cleared again here.
#define TK_IR_LINK_SETTER_plain(Field, Type)                                                      \
    void set##Field(Type const& target)                                                           \
    {                                                                                             \
        checkAssociation(target);                                                                 \
        markSet(Field##Bit);                                                                      \
        m_##Field = target;                                                                       \
    }
// Only declares the setter; the class supplies the body by hand. That body has to do the
// association check and mark the bit itself, as the plain form does, since nothing else here does
// it.
#define TK_IR_LINK_SETTER_custom(Field, Type) void set##Field(Type const& target);
// Setter is pasted into a macro name, so the table must say exactly plain or custom. For a link
// Foo marked plain this yields getFoo() and the complete setFoo(); marked custom, getFoo() and a
// bare declaration of setFoo().
#define TK_IR_LINK_ACCESS(Field, Type, Setter) TK_IR_HANDLE_GETTER(Field, Type) TK_IR_LINK_SETTER_##Setter(Field, Type)
#define TK_IR_VALUE_STORE(Field, Type) ::TK::ir::detail::Stored<Type> m_##Field;
// Also used for links, whose third argument is then the setter kind and is ignored. Child and link
// are thus stored alike, and only the forgetting code treats them differently: forgetOwned
// releases a child, forgetLink just clears the handle.
#define TK_IR_CHILD_STORE(Field, Type, Place) Type m_##Field{};
#define TK_IR_LIST_STORE(Field, Type, Place) ::qm::zero::ReferenceCollection<Type> m_##Field;
// An extra gets no bit, getter or storage, only these two private hooks, whose bodies must be
// written by hand. One reports what the extra holds to a visitor; the other drops its references
// that match the filter.
#define TK_IR_EXTRA_HOOKS(Extra)                                                                  \
    void visit##Extra(::TK::ir::detail::FieldVisitor& visitor) const;                             \
    void forget##Extra(const ::qm::zero::ReferenceFilter& drop);

// Numbers the bits on from the base. If the base's bitsEnd is 3 and Name has two fields,
// bitsBefore##Name is 2, the fields get 3 and 4, and bitsEnd is 5, where a subclass goes on.
// Extras take no number. Inserting a field or reordering the table renumbers the later bits here
// and in subclasses, so use the names and never the numbers. The body ends in a private section,
// so members written after it need their own access specifier.
#define TK_IR_IMPL_BODY(Name, Base)                                                               \
public:                                                                                           \
    class BuilderImpl;                                                                            \
    enum FieldBit : int {                                                                         \
        bitsBefore##Name = Base::Impl::bitsEnd - 1,                                               \
        TK_IR_FIELDS_##Name(TK_IR_BIT, TK_IR_BIT, TK_IR_BIT, TK_IR_BIT, TK_IR_NONE) bitsEnd       \
    };                                                                                            \
    static_assert(bitsEnd <= 64, "the set-fields word has 64 bits");                              \
    explicit Impl(const BuilderImpl& builder);                                                    \
    const ::qm::zero::ClassInfo& getClassInfo() const override;                                   \
    TK_IR_FIELDS_##Name(TK_IR_VALUE_GETTER, TK_IR_CHILD_GETTER, TK_IR_LIST_GETTER, TK_IR_LINK_ACCESS, TK_IR_NONE) \
                                                                                                  \
protected:                                                                                        \
    void visitFields(::TK::ir::detail::FieldVisitor& visitor) const override;                     \
    void cascadeFrom(::qm::zero::ModelElement::Builder& builder) override;                        \
    void forgetReferences(const ::qm::zero::ReferenceFilter& drop) override;                      \
                                                                                                  \
private:                                                                                          \
    TK_IR_FIELDS_##Name(TK_IR_VALUE_STORE, TK_IR_CHILD_STORE, TK_IR_LIST_STORE, TK_IR_CHILD_STORE, TK_IR_EXTRA_HOOKS)

// Receivers of the builders' values

#define TK_IR_DOSET(Field, Type)                                                                  \
    void doSet##Field(Type const& value)                                                          \
    {                                                                                             \
        markSet(Field##Bit);                                                                      \
        m_##Field.set(value);                                                                     \
    }
// A null child builder leaves the field unset.
#define TK_IR_DOSET_CHILD(Field, Type, Place)                                                     \
    void doSet##Field(std::unique_ptr<::qm::zero::ModelElement::Builder> child)                   \
    {                                                                                             \
        checkChild(child.get(), Type::classInfo());                                               \
        markSet(Field##Bit, child != nullptr);                                                    \
        m_##Field = std::move(child);                                                             \
    }
// A null child builder marks the collection set and adds nothing.
#define TK_IR_DOADD(Field, Type, Place)                                                           \
    void doAdd##Field(std::unique_ptr<::qm::zero::ModelElement::Builder> child)                   \
    {                                                                                             \
        checkChild(child.get(), Type::classInfo());                                               \
        markSet(Field##Bit);                                                                      \
        if (child)                                                                                \
            m_##Field.push_back(std::move(child));                                                \
    }
// The receiver keeps ownership. The pointer is null when no child was given, and it dangles once
// another doSet call replaces the child.
#define TK_IR_BUILDER_CHILD_GETTER(Field, Type, Place)                                            \
    ::qm::zero::ModelElement::Builder* get##Field() const noexcept                                \
    {                                                                                             \
        return m_##Field.get();                                                                   \
    }
// Holds no null entries, since doAdd skips them. The list can therefore be empty although its bit
// is set, so ask the bit whether the field was given.
#define TK_IR_BUILDER_LIST_GETTER(Field, Type, Place)                                             \
    const std::vector<std::unique_ptr<::qm::zero::ModelElement::Builder>>& get##Field() const noexcept \
    {                                                                                             \
        return m_##Field;                                                                         \
    }
// Held by the base builder type so that a builder of a subclass of Type fits too. The storage does
// not enforce Type; the check in doSet does, so store nothing here past it.
#define TK_IR_BUILDER_CHILD_STORE(Field, Type, Place) std::unique_ptr<::qm::zero::ModelElement::Builder> m_##Field;
#define TK_IR_BUILDER_LIST_STORE(Field, Type, Place)                                              \
    std::vector<std::unique_ptr<::qm::zero::ModelElement::Builder>> m_##Field;

// Links and extras expand to nothing here: a builder cannot supply them, and links are set on the
// created element. The friendship lets the element's constructor read the private fields directly.
// The constructor is protected, so a receiver exists only as part of a builder, and it hands the
// model up to the root builder, which throws on a null one.
#define TK_IR_DECLARE_BUILDER_IMPL(Name, Base)                                                    \
    class Name::Impl::BuilderImpl : public Base::Impl::BuilderImpl {                              \
    public:                                                                                       \
        TK_IR_FIELDS_##Name(TK_IR_DOSET, TK_IR_DOSET_CHILD, TK_IR_DOADD, TK_IR_NONE, TK_IR_NONE)  \
        TK_IR_FIELDS_##Name(TK_IR_VALUE_GETTER, TK_IR_BUILDER_CHILD_GETTER, TK_IR_BUILDER_LIST_GETTER,  \
                            TK_IR_NONE, TK_IR_NONE)                                               \
                                                                                                  \
    protected:                                                                                    \
        explicit BuilderImpl(const ::qm::zero::Model& model) : Base::Impl::BuilderImpl(model) {}  \
                                                                                                  \
    private:                                                                                      \
        friend class Name::Impl;                                                                  \
        TK_IR_FIELDS_##Name(TK_IR_VALUE_STORE, TK_IR_BUILDER_CHILD_STORE, TK_IR_BUILDER_LIST_STORE,     \
                            TK_IR_NONE, TK_IR_NONE)                                               \
    };

// The mixin is a base of the final builder, not of the receiver, because it takes that builder as
// its template argument.
#define TK_IR_DECLARE_CONCRETE_BUILDER_IMPL(Name, Base, Mixin) TK_IR_DECLARE_BUILDER_IMPL(Name, Base)

// Builders

#define TK_IR_DECLARE_BUILDER(Name, Base, Mixin)                                                  \
    class Name::Builder final : public Name::Impl::BuilderImpl, public Mixin<Name::Builder> {     \
    public:                                                                                       \
        using ElementClass = Name;                                                                \
        explicit Builder(const ::qm::zero::Model& model);                                         \
        Name::Impl::BuilderImpl& getImpl() noexcept                                               \
        {                                                                                         \
            return *this;                                                                         \
        }                                                                                         \
        const Name::Impl::BuilderImpl& getImpl() const noexcept                                   \
        {                                                                                         \
            return *this;                                                                         \
        }                                                                                         \
        const ::qm::zero::ClassInfo& getClassInfo() const override;                               \
                                                                                                  \
    private:                                                                                      \
        ::qm::zero::ModelElement::Impl* newElement() const override;                              \
    };

// The one-element creation of a container port builder.
#define TK_IR_PORT_BUILDER_BASE(PortClass)                                                        \
    template <class P>                                                                            \
    class PortClass::Impl::BuilderBase {                                                          \
    public:                                                                                       \
        /* withinCreation false: a creation of its own, committed. true: inside a running */     \
        /* creation, the element made from this builder already, or else a new one. */           \
        PortClass create##PortClass(bool withinCreation, const ::boost::uuids::uuid& id)          \
        {                                                                                         \
            auto& builder = static_cast<P&>(*this);                                               \
            return withinCreation ? PortClass(::qm::zero::createWithinCreation(builder, id))      \
                                  : ::qm::zero::create<PortClass>(builder, id);                   \
        }                                                                                         \
                                                                                                  \
    protected:                                                                                    \
        BuilderBase() = default;                                                                  \
        ~BuilderBase() = default;                                                                 \
    };
