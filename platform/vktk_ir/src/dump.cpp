#include "field_visitor.hpp"

#include <qx/array.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TK::ir {

namespace {

void writeDouble(JsonWriter& out, double value)
{
    if (std::isnan(value))
        out.string("nan");
    else if (std::isinf(value))
        out.string(value > 0 ? "inf" : "-inf");
    else
        out.number(value);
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

// The elements of a numeric array, each read through memcpy: the data need
// not be aligned.
template <class T>
void writeElements(JsonWriter& out, const void* data, std::uint64_t count)
{
    out.beginArray();
    for (std::uint64_t i = 0; i < count; ++i) {
        T value;
        std::memcpy(&value, static_cast<const char*>(data) + i * sizeof(T), sizeof(T));
        if constexpr (std::is_floating_point_v<T>)
            writeDouble(out, value);
        else
            out.number(value);
    }
    out.endArray();
}

// The refs of an element tree, by element: an open-addressing table whose
// texts lie one after another, each ended by a NUL, in one string. Refs hold
// no NUL.
class RefTable {
public:
    using Key = const qm::zero::ModelElement::Impl*;

    void add(Key element, std::string_view ref)
    {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        Slot& slot = slots_[indexOf(element)];
        if (slot.element == nullptr)
            ++count_;
        slot = {element, texts_.size()};
        texts_.append(ref);
        texts_ += '\0';
    }

    // The ref, or nothing for an element the table does not hold.
    const char* find(Key element) const
    {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[indexOf(element)];
        return slot.element == nullptr ? nullptr : texts_.data() + slot.offset;
    }

private:
    struct Slot {
        Key element = nullptr;
        std::size_t offset = 0;
    };

    // The element's slot, or the empty one where it would go.
    std::size_t indexOf(Key element) const
    {
        const std::size_t mask = slots_.size() - 1;
        // Fibonacci hashing of the address, whose low bits are alignment.
        std::size_t i = static_cast<std::size_t>(
                            (reinterpret_cast<std::uintptr_t>(element) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
                        mask;
        while (slots_[i].element != nullptr && slots_[i].element != element)
            i = (i + 1) & mask;
        return i;
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.element != nullptr)
                slots_[indexOf(slot.element)] = slot;
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::string texts_;
};

// Names the elements of a tree by place while walking it. The table keeps
// only the refs that differ from standaloneRef: a ref looked for and not
// found is the element's standalone one.
class RefNamer : public detail::FieldVisitor {
public:
    explicit RefNamer(RefTable& refs) : refs_(refs) {}

    void name(const qm::zero::ModelElement& element, const std::string& ref)
    {
        RefNamer children(refs_);
        children.owner_ = &element;
        children.ownerRef_ = ref;
        Element(element)->visitFields(children);
    }

    void value(const detail::FieldInfo&, bool, const detail::FieldValue&) override {}
    void child(const detail::FieldInfo& field, bool, const qm::zero::ModelElement& child) override
    {
        if (child)
            named(child, refOf(field, child, -1));
    }
    void list(const detail::FieldInfo& field, bool, const qm::zero::ReferenceCollectionBase& children) override
    {
        for (std::size_t i = 0; i < children.size(); ++i)
            named(children.elementAt(i), refOf(field, children.elementAt(i), static_cast<long>(i)));
    }
    void link(const detail::FieldInfo&, bool, const qm::zero::ModelElement&) override {}
    void flag(const char*, bool) override {}
    void references(const char*, const qm::zero::ReferenceCollectionBase&) override {}
    void objectMap(const char*, const Chart::Impl::ObjectMap&) override {}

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
    struct Ref {
        std::string text;
        bool byZkid; // the element's own zkId
    };

    // A child under the ref it has in the tree; an own zkId is its
    // standalone ref, which the table need not keep.
    void named(const qm::zero::ModelElement& element, const Ref& ref)
    {
        if (!ref.byZkid)
            refs_.add(element.getImpl(), ref.text);
        name(element, ref.text);
    }

    static std::string zkidRef(const qm::zero::ModelElement& element)
    {
        const Object object(element);
        if (!object || !object->isSet(Object::Impl::ZkidBit))
            return {};
        return "#" + std::to_string(object->getZkid());
    }

    Ref refOf(const detail::FieldInfo& field, const qm::zero::ModelElement& element, long index) const
    {
        const std::string at = index < 0 ? std::string() : "[" + std::to_string(index) + "]";
        if (field.place != nullptr)
            return {(owner_->isa<Context>() ? std::string() : ownerRef_ + ".") + field.place + at, false};
        if (auto zkid = zkidRef(element); !zkid.empty())
            return {std::move(zkid), true};
        return {ownerRef_ + "." + field.key() + at, false};
    }

    RefTable& refs_;
    const qm::zero::ModelElement* owner_ = nullptr;
    std::string ownerRef_;
};

// One element's object, streamed: "class" and "ref", then its fields, its
// links and its hand-written state, each from a visit of its own so that
// nothing of the element is kept. No key repeats between the three visits.
class ElementWriter : public detail::FieldVisitor {
public:
    ElementWriter(JsonWriter& out, const RefTable& refs) : out_(out), refs_(refs) {}

    void write(const qm::zero::ModelElement& element)
    {
        out_.beginObject();
        out_.key("class").string(element.getImpl()->getClassInfo().name);
        out_.key("ref").string(ref(element));
        const Element fields(element);
        for (const Visit visit : {Visit::fields, Visit::links, Visit::extras}) {
            visit_ = visit;
            fields->visitFields(*this);
        }
        out_.endObject();
    }

    void value(const detail::FieldInfo& field, bool set, const detail::FieldValue& value) override
    {
        if (visit_ != Visit::fields || !set)
            return;
        out_.key(field.key());
        value.write(out_);
    }
    void child(const detail::FieldInfo& field, bool set, const qm::zero::ModelElement& child) override
    {
        if (visit_ != Visit::fields || !set)
            return;
        out_.key(field.key());
        if (child)
            ElementWriter(out_, refs_).write(child);
        else
            out_.null();
    }
    void list(const detail::FieldInfo& field, bool set, const qm::zero::ReferenceCollectionBase& children) override
    {
        if (visit_ != Visit::fields || (!set && children.size() == 0))
            return;
        out_.key(field.key()).beginArray();
        for (std::size_t i = 0; i < children.size(); ++i)
            ElementWriter(out_, refs_).write(children.elementAt(i));
        out_.endArray();
    }
    void link(const detail::FieldInfo& field, bool set, const qm::zero::ModelElement& target) override
    {
        if (visit_ != Visit::links || !set)
            return;
        out_.key(field.key());
        if (target)
            out_.string(ref(target));
        else
            out_.null();
    }
    void flag(const char* key, bool value) override
    {
        if (visit_ == Visit::extras)
            out_.key(key).boolean(value);
    }
    void references(const char* key, const qm::zero::ReferenceCollectionBase& targets) override
    {
        if (visit_ != Visit::extras)
            return;
        out_.key(key).beginArray();
        for (std::size_t i = 0; i < targets.size(); ++i)
            out_.string(ref(targets.elementAt(i)));
        out_.endArray();
    }
    void objectMap(const char* key, const Chart::Impl::ObjectMap& objects) override
    {
        if (visit_ != Visit::extras)
            return;
        out_.key(key).beginObject();
        char digits[16];
        for (const auto& [zkid, object] : objects) {
            out_.key(std::string_view(digits, static_cast<std::size_t>(
                                                  std::to_chars(digits, digits + sizeof digits, zkid).ptr - digits)));
            out_.string(ref(object));
        }
        out_.endObject();
    }

private:
    enum class Visit { fields, links, extras };

    std::string_view ref(const qm::zero::ModelElement& element)
    {
        if (const char* ref = refs_.find(element.getImpl()))
            return ref;
        standalone_ = RefNamer::standaloneRef(element);
        return standalone_;
    }

    JsonWriter& out_;
    const RefTable& refs_;
    Visit visit_ = Visit::fields;
    std::string standalone_;
};

} // namespace

namespace detail {

void writeValue(JsonWriter& out, bool value)
{
    out.boolean(value);
}

void writeValue(JsonWriter& out, unsigned int value)
{
    out.number(value);
}

void writeValue(JsonWriter& out, unsigned long value)
{
    out.number(value);
}

void writeValue(JsonWriter& out, double value)
{
    writeDouble(out, value);
}

void writeValue(JsonWriter& out, const std::u16string& text)
{
    out.string(toUtf8(text));
}

void writeValue(JsonWriter& out, void* array)
{
    if (array == nullptr) {
        out.null();
        return;
    }
    const auto* numeric = static_cast<const qxArray_tag*>(array);
    const std::size_t dimensions = qxGetNumberOfDimensions(numeric);
    const std::uint64_t* extents = qxGetDimensions(numeric);
    const std::uint64_t rows = dimensions > 0 ? extents[0] : 0;
    std::uint64_t columns = dimensions > 0 ? 1 : 0;
    for (std::size_t i = 1; i < dimensions; ++i)
        columns *= extents[i];
    writeNumericArray(out, qxGetClassID(numeric), rows, columns, qxGetData(numeric));
}

void writeValue(JsonWriter& out, TK::cdr::ChartCoder* coder)
{
    if (coder == nullptr)
        out.null();
    else
        out.beginObject().key("class").string("ChartCoder").endObject();
}

void writeValue(JsonWriter& out, const DataBounds& bounds)
{
    out.beginObject();
    if (bounds.getMin())
        writeDouble(out.key("min"), *bounds.getMin());
    if (bounds.getMax())
        writeDouble(out.key("max"), *bounds.getMax());
    out.endObject();
}

void writeValue(JsonWriter& out, const FixPtProps& props)
{
    out.beginObject();
    out.key("isSigned").boolean(props.isSigned);
    out.key("wordLength").number(props.wordLength);
    writeDouble(out.key("bias"), props.bias);
    writeDouble(out.key("slope"), props.slope);
    out.key("exponent").number(props.exponent);
    out.key("reserved").number(props.reserved);
    out.key("isScaledDouble").boolean(props.isScaledDouble);
    out.endObject();
}

void writeValue(JsonWriter& out, const DiagnosticSettings& settings)
{
    out.beginObject();
    out.key("unreachableStates").number(settings.unreachableStates);
    out.key("unusedData").number(settings.unusedData);
    out.key("conflictingTransitions").number(settings.conflictingTransitions);
    out.key("undirectedEventBroadcasts").number(settings.undirectedEventBroadcasts);
    out.endObject();
}

} // namespace detail

void writeNumericArray(JsonWriter& out, int classId, std::uint64_t rows, std::uint64_t columns, const void* data)
{
    using Elements = void (*)(JsonWriter&, const void*, std::uint64_t);
    static const std::unordered_map<int, Elements> classes = {
        {6, &writeElements<double>},         {7, &writeElements<float>},
        {8, &writeElements<std::int8_t>},    {9, &writeElements<std::uint8_t>},
        {10, &writeElements<std::int16_t>},  {11, &writeElements<std::uint16_t>},
        {12, &writeElements<std::int32_t>},  {13, &writeElements<std::uint32_t>},
        {14, &writeElements<std::int64_t>},  {15, &writeElements<std::uint64_t>},
    };
    const auto it = classes.find(classId);
    out.beginObject();
    out.key("class").number(classId);
    out.key("rows").number(rows);
    out.key("columns").number(columns);
    if (it != classes.end()) {
        out.key("data");
        if (data == nullptr)
            out.beginArray().endArray();
        else
            it->second(out, data, rows * columns);
    }
    out.endObject();
}

Json numericArrayJson(int classId, std::uint64_t rows, std::uint64_t columns, const void* data)
{
    std::ostringstream text;
    {
        JsonWriter out(text, -1);
        writeNumericArray(out, classId, rows, columns, data);
    }
    return Json::parse(text.str());
}

void writeJson(std::ostream& out, const qm::zero::ModelElement& root, int indent)
{
    if (root && !root.isa<Element>())
        throw std::invalid_argument("TK::ir::toJson: not an IR element");
    JsonWriter json(out, indent);
    if (!root) {
        json.null();
        return;
    }
    RefTable refs;
    RefNamer(refs).name(root, RefNamer::standaloneRef(root));
    ElementWriter(json, refs).write(root);
}

std::string toJsonText(const qm::zero::ModelElement& root, int indent)
{
    std::ostringstream text;
    writeJson(text, root, indent);
    return text.str();
}

Json toJson(const qm::zero::ModelElement& root)
{
    return Json::parse(toJsonText(root, -1));
}

} // namespace TK::ir
