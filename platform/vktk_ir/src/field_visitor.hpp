#pragma once

#include <tk/ir/dump.hpp>
#include <tk/ir/ir.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace TK::ir::detail {

struct FieldInfo {
    const char* name;  // the setter's name without doSet/doAdd
    const char* place; // the child's place in refs, or nullptr

    // The dump's key: the name with its first letter lower-cased.
    std::string key() const;
};

// What an element reports of itself, field by field, bases first.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void value(const FieldInfo& field, bool set, Json value) = 0;
    virtual void child(const FieldInfo& field, bool set, const qm::zero::ModelElement& child) = 0;
    virtual void list(const FieldInfo& field, bool set, const qm::zero::ReferenceCollectionBase& children) = 0;
    virtual void link(const FieldInfo& field, bool set, const qm::zero::ModelElement& target) = 0;

    // The hand-written state: the chart link, the outgoing transitions, the object map.
    virtual void flag(const char* key, bool value) = 0;
    virtual void references(const char* key, const qm::zero::ReferenceCollectionBase& targets) = 0;
    virtual void keyedReferences(const char* key,
                                 const std::vector<std::pair<std::string, qm::zero::ModelElement>>& targets) = 0;
};

Json toJsonValue(bool value);
Json toJsonValue(unsigned int value);
Json toJsonValue(unsigned long value);
Json toJsonValue(double value);
Json toJsonValue(const std::u16string& text);
Json toJsonValue(void* array);
Json toJsonValue(TK::cdr::ChartCoder* coder);
Json toJsonValue(const DataBounds& bounds);
Json toJsonValue(const FixPtProps& props);
Json toJsonValue(const DiagnosticSettings& settings);

template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
Json toJsonValue(E value)
{
    return static_cast<std::underlying_type_t<E>>(value);
}

} // namespace TK::ir::detail
