/*
 * Turns the field table of an element class, TK_IR_FIELDS_ and the class name, into the bodies of
 * its handle, Impl and Builder. A table takes five macros, in the order value, child, list, link,
 * extra, and the small macros here are what gets passed in; TK_IR_NONE fills a column that a
 * method skips. They rely on names at the place of expansion (builder, visitor, own, drop), so
 * renaming a parameter in TK_IR_DEFINE_CLASS breaks them. An Impl is built in two steps: its
 * constructor copies the plain values from the builder, then cascadeFrom creates the owned
 * children, for which the Impl must already exist.
 */
#pragma once

// Definitions generated from the tables of tk/ir/fields.hpp; the counterpart
// of tk/ir/detail/generate.hpp.

#include "field_visitor.hpp"

#include <tk/ir/ir.hpp>

namespace TK::ir::detail {

// The root element of a creation, from a builder of the class or a subclass.
qm::zero::ModelElement createRoot(const qm::zero::ModelElement::Builder& builder, const boost::uuids::uuid& id,
                                  const qm::zero::ClassInfo& required);

} // namespace TK::ir::detail

// Starts with a comma because it continues the initializer list after Base::Impl(builder); a table
// without values then still leaves a valid list.
#define TK_IR_INIT(Field, Type) , m_##Field(builder.m_##Field)

// Unset values are visited too, with false, and the visitor decides whether to skip them. #Field
// is a literal, so a visitor may keep the name pointer and even compare by it.
#define TK_IR_VISIT_VALUE(Field, Type) \
    visitor.value({#Field, nullptr}, isSet(Field##Bit), ::TK::ir::detail::FieldValue(m_##Field.get()));
// Place goes into the child's ref when it is not null; with a null Place the ref comes from the
// child's zkId, or else from the field name.
#define TK_IR_VISIT_CHILD(Field, Type, Place) visitor.child({#Field, Place}, isSet(Field##Bit), m_##Field);
#define TK_IR_VISIT_LIST(Field, Type, Place) visitor.list({#Field, Place}, isSet(Field##Bit), m_##Field);
// A link has no place, since its target is not named through this field. Setter plays no part in
// the visit.
#define TK_IR_VISIT_LINK(Field, Type, Setter) visitor.link({#Field, nullptr}, isSet(Field##Bit), m_##Field);
// Pastes names: an entry State would call visitState(visitor), which the Impl must then have,
// along with forgetState(drop).
#define TK_IR_VISIT_EXTRA(Extra) visit##Extra(visitor);

// A child the builder lacks leaves the member an empty handle, whatever the field's set bit says.
#define TK_IR_CASCADE_CHILD(Field, Type, Place) \
    if (own.m_##Field)                          \
        m_##Field = Type(createChild(*own.m_##Field));
// Appends in the builder's order, which fixes the index in each child's ref. Entries are
// dereferenced untested, unlike a single child, so the builder's list must hold no null.
#define TK_IR_CASCADE_LIST(Field, Type, Place)  \
    m_##Field.reserve(own.m_##Field.size());    \
    for (auto& child : own.m_##Field)           \
        m_##Field.append(Type(createChild(*child)));

// Serves children and lists alike; the type of the member picks the forgetOwned overload.
#define TK_IR_FORGET_OWNED(Field, Type, Place) forgetOwned(m_##Field, drop);
#define TK_IR_FORGET_LINK(Field, Type, Setter) forgetLink(m_##Field, drop);
#define TK_IR_FORGET_EXTRA(Extra) forget##Extra(drop);

// Each override calls Base first, so inherited fields are visited, created and forgotten before
// the class's own, and appear first in the dump. The ClassInfo is a local static, made on first
// use, so the pointer to the base's info is valid whatever the order of static initialization. The
// handle constructor leaves the handle empty when the element is of another class, rather than
// throwing. The cast to BuilderImpl in cascadeFrom is unchecked: the builder must belong to this
// class or a subclass. A table without children or lists leaves own unused, hence maybe_unused.
#define TK_IR_DEFINE_CLASS(Name, Base)                                                                    \
    const ::qm::zero::ClassInfo& Name::classInfo()                                                        \
    {                                                                                                     \
        static const ::qm::zero::ClassInfo info{#Name, &Base::classInfo()};                               \
        return info;                                                                                      \
    }                                                                                                     \
    Name::Name(const ::qm::zero::ModelElement& element) noexcept                                          \
    {                                                                                                     \
        if (element.isa<Name>())                                                                          \
            ::qm::zero::ModelElement::operator=(element);                                                 \
    }                                                                                                     \
    Name::Name(const ::qm::zero::ModelElement::Builder& builder, const ::boost::uuids::uuid& id)          \
        : Name(::TK::ir::detail::createRoot(builder, id, classInfo()))                                    \
    {                                                                                                     \
    }                                                                                                     \
    Name::Impl::Impl(const BuilderImpl& builder)                                                          \
        : Base::Impl(builder) TK_IR_FIELDS_##Name(TK_IR_INIT, TK_IR_NONE, TK_IR_NONE, TK_IR_NONE, TK_IR_NONE) \
    {                                                                                                     \
    }                                                                                                     \
    const ::qm::zero::ClassInfo& Name::Impl::getClassInfo() const                                         \
    {                                                                                                     \
        return Name::classInfo();                                                                         \
    }                                                                                                     \
    void Name::Impl::visitFields(::TK::ir::detail::FieldVisitor& visitor) const                           \
    {                                                                                                     \
        Base::Impl::visitFields(visitor);                                                                 \
        TK_IR_FIELDS_##Name(TK_IR_VISIT_VALUE, TK_IR_VISIT_CHILD, TK_IR_VISIT_LIST, TK_IR_VISIT_LINK,     \
                            TK_IR_VISIT_EXTRA)                                                            \
    }                                                                                                     \
    void Name::Impl::cascadeFrom(::qm::zero::ModelElement::Builder& builder)                              \
    {                                                                                                     \
        Base::Impl::cascadeFrom(builder);                                                                 \
        [[maybe_unused]] auto& own = static_cast<BuilderImpl&>(builder);                                  \
        TK_IR_FIELDS_##Name(TK_IR_NONE, TK_IR_CASCADE_CHILD, TK_IR_CASCADE_LIST, TK_IR_NONE, TK_IR_NONE)  \
    }                                                                                                     \
    void Name::Impl::forgetReferences(const ::qm::zero::ReferenceFilter& drop)                            \
    {                                                                                                     \
        Base::Impl::forgetReferences(drop);                                                               \
        TK_IR_FIELDS_##Name(TK_IR_NONE, TK_IR_FORGET_OWNED, TK_IR_FORGET_OWNED, TK_IR_FORGET_LINK,        \
                            TK_IR_FORGET_EXTRA)                                                           \
    }

// Takes the same arguments as TK_IR_DEFINE_BUILDER, so one list of classes can feed both; Mixin
// adds nothing to the definitions.
#define TK_IR_DEFINE_CONCRETE_CLASS(Name, Base, Mixin) TK_IR_DEFINE_CLASS(Name, Base)

// The size and the constructing function go to placeElement together and must name the same Impl,
// or the storage would not fit. The lambda captures nothing and gets the builder as a parameter,
// whose cast holds because newElement runs on a Name::Builder. ::new takes the global placement
// form, past any operator new of the class.
#define TK_IR_DEFINE_BUILDER(Name, Base, Mixin)                                                           \
    Name::Builder::Builder(const ::qm::zero::Model& model) : Name::Impl::BuilderImpl(model) {}            \
    const ::qm::zero::ClassInfo& Name::Builder::getClassInfo() const                                      \
    {                                                                                                     \
        return Name::classInfo();                                                                         \
    }                                                                                                     \
    ::qm::zero::ModelElement::Impl* Name::Builder::newElement() const                                     \
    {                                                                                                     \
        return placeElement(sizeof(Name::Impl),                                                           \
                            [](void* storage, const ::qm::zero::ModelElement::Builder& builder)           \
                                -> ::qm::zero::ModelElement::Impl* {                                      \
                                return ::new (storage) Name::Impl(static_cast<const Name::Builder&>(builder)); \
                            });                                                                           \
    }
