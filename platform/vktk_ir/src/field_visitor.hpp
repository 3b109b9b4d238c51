#pragma once

#include <tk/ir/dump.hpp>
#include <tk/ir/ir.hpp>

#include <string>
#include <type_traits>

namespace TK::ir::detail {

struct FieldInfo {
    const char* name;  // the setter's name without doSet/doAdd
    const char* place; // the child's place in refs, or nullptr
};

void writeValue(JsonWriter& out, bool value);
void writeValue(JsonWriter& out, unsigned int value);
void writeValue(JsonWriter& out, unsigned long value);
void writeValue(JsonWriter& out, double value);
void writeValue(JsonWriter& out, const std::u16string& text);
void writeValue(JsonWriter& out, void* array);
void writeValue(JsonWriter& out, TK::cdr::ChartCoder* coder);
void writeValue(JsonWriter& out, const DataBounds& bounds);
void writeValue(JsonWriter& out, const FixPtProps& props);
void writeValue(JsonWriter& out, const DiagnosticSettings& settings);

template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
void writeValue(JsonWriter& out, E value)
{
    out.number(static_cast<std::underlying_type_t<E>>(value));
}

// A field's value, written only when a visitor asks for it; it refers to the
// field and lives as long as the visit.
class FieldValue {
public:
    template <class T>
    explicit FieldValue(const T& value) : value_(&value), write_(&writeAs<T>)
    {
    }

    void write(JsonWriter& out) const { write_(out, value_); }

private:
    template <class T>
    static void writeAs(JsonWriter& out, const void* value)
    {
        writeValue(out, *static_cast<const T*>(value));
    }

    const void* value_;
    void (*write_)(JsonWriter&, const void*);
};

// What an element reports of itself, field by field, bases first.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void value(const FieldInfo& field, bool set, const FieldValue& value) = 0;
    virtual void child(const FieldInfo& field, bool set, const qm::zero::ModelElement& child) = 0;
    virtual void list(const FieldInfo& field, bool set, const qm::zero::ReferenceCollectionBase& children) = 0;
    virtual void link(const FieldInfo& field, bool set, const qm::zero::ModelElement& target) = 0;

    // The hand-written state: the chart link, the outgoing transitions, the object map.
    virtual void flag(const char* key, bool value) = 0;
    virtual void references(const char* key, const qm::zero::ReferenceCollectionBase& targets) = 0;
    virtual void objectMap(const char* key, const Chart::Impl::ObjectMap& objects) = 0;
};

} // namespace TK::ir::detail
