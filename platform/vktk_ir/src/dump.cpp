#include "field_visitor.hpp"

#include <qx/array.hpp>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace TK::ir {

namespace {

Json number(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    return value;
}

std::string toUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

template <class T>
Json elements(const void* data, std::uint64_t count)
{
    Json values = Json::array();
    for (std::uint64_t i = 0; i < count; ++i) {
        T value;
        std::memcpy(&value, static_cast<const char*>(data) + i * sizeof(T), sizeof(T));
        if constexpr (std::is_floating_point_v<T>)
            values.push_back(number(value));
        else
            values.push_back(value);
    }
    return values;
}

// The refs of an element tree, assigned by place while walking it.
class RefNamer : public detail::FieldVisitor {
public:
    explicit RefNamer(std::unordered_map<const qm::zero::ModelElement::Impl*, std::string>& refs) : refs_(refs) {}

    void name(const qm::zero::ModelElement& element, const std::string& ref)
    {
        refs_[element.getImpl()] = ref;
        RefNamer children(refs_);
        children.owner_ = &element;
        children.ownerRef_ = ref;
        Element(element)->visitFields(children);
    }

    void value(const detail::FieldInfo&, bool, Json) override {}
    void child(const detail::FieldInfo& field, bool, const qm::zero::ModelElement& child) override
    {
        if (child)
            name(child, refOf(field, child, -1));
    }
    void list(const detail::FieldInfo& field, bool, const qm::zero::ReferenceCollectionBase& children) override
    {
        for (std::size_t i = 0; i < children.size(); ++i)
            name(children.elementAt(i), refOf(field, children.elementAt(i), static_cast<long>(i)));
    }
    void link(const detail::FieldInfo&, bool, const qm::zero::ModelElement&) override {}
    void flag(const char*, bool) override {}
    void references(const char*, const qm::zero::ReferenceCollectionBase&) override {}
    void keyedReferences(const char*, const std::vector<std::pair<std::string, qm::zero::ModelElement>>&) override {}

    // A ref for an element outside the walked tree, or the tree's root.
    static std::string standaloneRef(const qm::zero::ModelElement& element)
    {
        if (auto zkid = zkidRef(element); !zkid.empty())
            return zkid;
        std::string name = element.getImpl()->getClassInfo().name;
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        return name;
    }

private:
    static std::string zkidRef(const qm::zero::ModelElement& element)
    {
        const Object object(element);
        if (!object || !object->isSet(Object::Impl::ZkidBit))
            return {};
        return "#" + std::to_string(object->getZkid());
    }

    std::string refOf(const detail::FieldInfo& field, const qm::zero::ModelElement& element, long index) const
    {
        const std::string at = index < 0 ? std::string() : "[" + std::to_string(index) + "]";
        if (field.place != nullptr)
            return (owner_->isa<Context>() ? std::string() : ownerRef_ + ".") + field.place + at;
        if (auto zkid = zkidRef(element); !zkid.empty())
            return zkid;
        return ownerRef_ + "." + field.key() + at;
    }

    std::unordered_map<const qm::zero::ModelElement::Impl*, std::string>& refs_;
    const qm::zero::ModelElement* owner_ = nullptr;
    std::string ownerRef_;
};

// One element's object: fields, then links, then the hand-written state.
class JsonWriter : public detail::FieldVisitor {
public:
    using Refs = std::unordered_map<const qm::zero::ModelElement::Impl*, std::string>;

    static Json write(const qm::zero::ModelElement& element, const Refs& refs)
    {
        JsonWriter writer(refs);
        writer.fields_["class"] = element.getImpl()->getClassInfo().name;
        writer.fields_["ref"] = writer.ref(element);
        Element(element)->visitFields(writer);
        for (auto& [key, value] : writer.links_.items())
            writer.fields_[key] = std::move(value);
        for (auto& [key, value] : writer.extras_.items())
            writer.fields_[key] = std::move(value);
        return std::move(writer.fields_);
    }

    void value(const detail::FieldInfo& field, bool set, Json value) override
    {
        if (set)
            fields_[field.key()] = std::move(value);
    }
    void child(const detail::FieldInfo& field, bool set, const qm::zero::ModelElement& child) override
    {
        if (set)
            fields_[field.key()] = child ? write(child, refs_) : Json();
    }
    void list(const detail::FieldInfo& field, bool set, const qm::zero::ReferenceCollectionBase& children) override
    {
        if (!set && children.size() == 0)
            return;
        Json items = Json::array();
        for (std::size_t i = 0; i < children.size(); ++i)
            items.push_back(write(children.elementAt(i), refs_));
        fields_[field.key()] = std::move(items);
    }
    void link(const detail::FieldInfo& field, bool set, const qm::zero::ModelElement& target) override
    {
        if (set)
            links_[field.key()] = target ? Json(ref(target)) : Json();
    }
    void flag(const char* key, bool value) override { extras_[key] = value; }
    void references(const char* key, const qm::zero::ReferenceCollectionBase& targets) override
    {
        Json items = Json::array();
        for (std::size_t i = 0; i < targets.size(); ++i)
            items.push_back(ref(targets.elementAt(i)));
        extras_[key] = std::move(items);
    }
    void keyedReferences(const char* key,
                         const std::vector<std::pair<std::string, qm::zero::ModelElement>>& targets) override
    {
        Json entries = Json::object();
        for (const auto& [name, target] : targets)
            entries[name] = ref(target);
        extras_[key] = std::move(entries);
    }

private:
    explicit JsonWriter(const Refs& refs) : refs_(refs) {}

    std::string ref(const qm::zero::ModelElement& element) const
    {
        const auto it = refs_.find(element.getImpl());
        return it != refs_.end() ? it->second : RefNamer::standaloneRef(element);
    }

    const Refs& refs_;
    Json fields_ = Json::object();
    Json links_ = Json::object();
    Json extras_ = Json::object();
};

} // namespace

namespace detail {

Json toJsonValue(bool value)
{
    return value;
}

Json toJsonValue(unsigned int value)
{
    return value;
}

Json toJsonValue(unsigned long value)
{
    return value;
}

Json toJsonValue(double value)
{
    return number(value);
}

Json toJsonValue(const std::u16string& text)
{
    return toUtf8(text);
}

Json toJsonValue(void* array)
{
    if (array == nullptr)
        return nullptr;
    const auto* numeric = static_cast<const qxArray_tag*>(array);
    const std::size_t dimensions = qxGetNumberOfDimensions(numeric);
    const std::uint64_t* extents = qxGetDimensions(numeric);
    const std::uint64_t rows = dimensions > 0 ? extents[0] : 0;
    std::uint64_t columns = dimensions > 0 ? 1 : 0;
    for (std::size_t i = 1; i < dimensions; ++i)
        columns *= extents[i];
    return numericArrayJson(qxGetClassID(numeric), rows, columns, qxGetData(numeric));
}

Json toJsonValue(TK::cdr::ChartCoder* coder)
{
    return coder == nullptr ? Json() : Json{{"class", "ChartCoder"}};
}

Json toJsonValue(const DataBounds& bounds)
{
    Json out = Json::object();
    if (bounds.getMin())
        out["min"] = number(*bounds.getMin());
    if (bounds.getMax())
        out["max"] = number(*bounds.getMax());
    return out;
}

Json toJsonValue(const FixPtProps& props)
{
    return Json{{"isSigned", props.isSigned},     {"wordLength", props.wordLength},
                {"bias", number(props.bias)},     {"slope", number(props.slope)},
                {"exponent", props.exponent},     {"reserved", props.reserved},
                {"isScaledDouble", props.isScaledDouble}};
}

Json toJsonValue(const DiagnosticSettings& settings)
{
    return Json{{"unreachableStates", settings.unreachableStates},
                {"unusedData", settings.unusedData},
                {"conflictingTransitions", settings.conflictingTransitions},
                {"undirectedEventBroadcasts", settings.undirectedEventBroadcasts}};
}

} // namespace detail


Json numericArrayJson(int classId, std::uint64_t rows, std::uint64_t columns, const void* data)
{
    using Elements = Json (*)(const void*, std::uint64_t);
    static const std::unordered_map<int, Elements> classes = {
        {6, &elements<double>},         {7, &elements<float>},         {8, &elements<std::int8_t>},
        {9, &elements<std::uint8_t>},   {10, &elements<std::int16_t>}, {11, &elements<std::uint16_t>},
        {12, &elements<std::int32_t>},  {13, &elements<std::uint32_t>}, {14, &elements<std::int64_t>},
        {15, &elements<std::uint64_t>},
    };
    const auto it = classes.find(classId);
    Json out = Json::object();
    out["class"] = classId;
    out["rows"] = rows;
    out["columns"] = columns;
    if (it != classes.end())
        out["data"] = data == nullptr ? Json::array() : it->second(data, rows * columns);
    return out;
}

Json toJson(const qm::zero::ModelElement& root)
{
    if (!root)
        return nullptr;
    if (!root.isa<Element>())
        throw std::invalid_argument("TK::ir::toJson: not an IR element");
    JsonWriter::Refs refs;
    RefNamer(refs).name(root, RefNamer::standaloneRef(root));
    return JsonWriter::write(root, refs);
}

std::string toJsonText(const qm::zero::ModelElement& root, int indent)
{
    return toJson(root).dump(indent);
}

} // namespace TK::ir
