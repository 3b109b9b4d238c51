#include "field_visitor.hpp"

#include <qx/array.hpp>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>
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

// A fixed number of zeroed trivial values. Big arrays lie on huge pages
// where the system gives them: the tables below are read at random places,
// and with small pages nearly each read would miss the TLB too.
template <class T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t size) : size_(size)
    {
        const std::size_t bytes = size * sizeof(T);
        if (bytes >= hugePage) {
            const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
            data_.reset(static_cast<T*>(std::aligned_alloc(hugePage, rounded)));
            if (data_ != nullptr)
                madvise(data_.get(), rounded, MADV_HUGEPAGE);
        } else {
            data_.reset(static_cast<T*>(std::malloc(std::max<std::size_t>(bytes, 1))));
        }
        if (data_ == nullptr)
            throw std::bad_alloc();
        std::uninitialized_value_construct_n(data_.get(), size);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() const { return data_.get(); }
    T& operator[](std::size_t i) const { return data_.get()[i]; }

    friend void swap(LargeArray& a, LargeArray& b) noexcept
    {
        std::swap(a.data_, b.data_);
        std::swap(a.size_, b.size_);
    }

private:
    static constexpr std::size_t hugePage = std::size_t{2} << 20;

    struct Free {
        void operator()(T* data) const { std::free(data); }
    };

    std::unique_ptr<T, Free> data_;
    std::size_t size_ = 0;
};

// The refs of an element tree, by element: an open-addressing table whose
// texts lie in blocks that never move, each ended by a NUL. Refs hold no NUL.
class RefTable {
public:
    using Key = const qm::zero::ModelElement::Impl*;

    // withZkid: the element is an object with a zkId, its ref another. The
    // element goes in some adds later, when its slot has been fetched: till
    // flush, find may miss it.
    void add(Key element, std::string_view ref, bool withZkid)
    {
        zkidsNamed_ = zkidsNamed_ || withZkid;
        Slot& pending = pending_[pendingNext_];
        if (pending.element != nullptr)
            insert(pending);
        pending = {element, store(ref)};
        pendingNext_ = (pendingNext_ + 1) % pending_.size();
        prefetch(element);
    }

    // Puts in the elements still waiting, in the order of their adds.
    void flush()
    {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Slot& pending = pending_[(pendingNext_ + i) % pending_.size()];
            if (pending.element != nullptr)
                insert(pending);
            pending = {};
        }
    }

    // Whether the table holds an object with a zkId: till then, such an
    // object's ref is its zkId, without a look at the table.
    bool holdsZkids() const { return zkidsNamed_; }

    // Brings the element's slot near, for an add or a find a little later:
    // the slots are mostly far from the cache. Inlined at once: g++ takes a
    // function that only prefetches for one without effects, and drops its
    // calls.
    [[gnu::always_inline]] void prefetch(Key element) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[homeOf(element)]);
    }

    // The ref, or nothing for an element the table does not hold.
    const char* find(Key element) const
    {
        if (slots_.empty())
            return nullptr;
        return slots_[indexOf(element)].text;
    }

private:
    struct Slot {
        Key element = nullptr;
        const char* text = nullptr;
    };

    void insert(const Slot& entry)
    {
        if ((count_ + 1) * 2 > slots_.size())
            rehash(std::max<std::size_t>(64, slots_.size() * 2));
        Slot& slot = slots_[indexOf(entry.element)];
        if (slot.element == nullptr)
            ++count_;
        slot = entry;
    }

    // The element's slot, or the empty one where it would go.
    std::size_t indexOf(Key element) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = homeOf(element);
        while (slots_[i].element != nullptr && slots_[i].element != element)
            i = (i + 1) & mask;
        return i;
    }

    // Where the element's search begins.
    std::size_t homeOf(Key element) const
    {
        // Elements near each other in memory, as the walk meets them, get
        // slots near each other: the 256 sixteen-byte places of a 4 KiB page
        // share 256 slots, and the pages are spread by Fibonacci hashing.
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
        const std::uint64_t page = (address >> 12) * 0x9E3779B97F4A7C15ull >> 20;
        return static_cast<std::size_t>(page << 8 | (((address >> 4) ^ page) & 0xFF)) & (slots_.size() - 1);
    }

    void rehash(std::size_t size)
    {
        LargeArray<Slot> old(size);
        swap(old, slots_);
        for (std::size_t i = 0; i < old.size(); ++i)
            if (old[i].element != nullptr)
                slots_[indexOf(old[i].element)] = old[i];
    }

    // A lasting copy of the text, NUL-ended. Each block is twice the one
    // before, up to a huge page.
    const char* store(std::string_view text)
    {
        if (text.size() + 1 > blockLeft_) {
            const std::size_t size = std::max(std::min(firstBlock << blocks_.size(), lastBlock), text.size() + 1);
            blocks_.emplace_back(size);
            blockNext_ = blocks_.back().data();
            blockLeft_ = size;
        }
        char* copy = blockNext_;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        blockNext_ += text.size() + 1;
        blockLeft_ -= text.size() + 1;
        return copy;
    }

    static constexpr std::size_t firstBlock = 4 * 1024;
    static constexpr std::size_t lastBlock = 2 * 1024 * 1024;

    LargeArray<Slot> slots_;
    std::size_t count_ = 0;
    // The adds not yet in the slots, oldest at pendingNext_.
    std::array<Slot, 16> pending_{};
    std::size_t pendingNext_ = 0;
    std::vector<LargeArray<char>> blocks_;
    char* blockNext_ = nullptr;
    std::size_t blockLeft_ = 0;
    bool zkidsNamed_ = false;
};

void appendNumber(std::string& out, unsigned long value)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The element behind a handle, without a handle of its own: the walks meet
// every element more than once. Every element of a walked tree is an IR
// element, the root was checked.
const Element::Impl& irElement(const qm::zero::ModelElement& element)
{
    return static_cast<const Element::Impl&>(*element.getImpl());
}

// The object with a zkId that element is, or nothing.
const Object::Impl* withZkid(const qm::zero::ModelElement& element)
{
    if (!element.isa<Object>())
        return nullptr;
    const auto& object = static_cast<const Object::Impl&>(irElement(element));
    return object.isSet(Object::Impl::ZkidBit) ? &object : nullptr;
}

// "#N" for an object with a zkId; nothing for any other element.
bool appendZkidRef(std::string& out, const qm::zero::ModelElement& element)
{
    const Object::Impl* object = withZkid(element);
    if (object == nullptr)
        return false;
    out += '#';
    appendNumber(out, object->getZkid());
    return true;
}

// The ref of an element outside the walked tree, or of the tree's root.
// The name with its first letter lower-cased.
void appendLowerFirst(std::string& out, const char* name)
{
    const std::size_t start = out.size();
    out += name;
    out[start] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[start])));
}

void appendStandaloneRef(std::string& out, const qm::zero::ModelElement& element)
{
    if (!appendZkidRef(out, element))
        appendLowerFirst(out, element.getImpl()->getClassInfo().name);
}

// The key of a field: its name with the first letter lower-cased.
void appendKey(std::string& out, const detail::FieldInfo& field)
{
    appendLowerFirst(out, field.name);
}

// The refs of the elements on the way from the root of a walk to where it
// is, by place: each kept while its element's children are walked. They lie
// in one text, a ref that goes on from its owner's sharing the owner's
// letters; entering a child drops what the previous child added.
class RefPath {
public:
    void start(const qm::zero::ModelElement& root)
    {
        text_.clear();
        appendStandaloneRef(text_, root);
        levels_.assign(1, {0, text_.size()});
    }

    // The ref of the element at the end of the path; it lasts till the next
    // enter at this depth or above.
    std::string_view last() const
    {
        const Level& level = levels_.back();
        return {text_.data() + level.start, level.end - level.start};
    }

    // Goes on to a child of the last element, at its field and index (-1
    // outside a list). True when the child's ref is its own zkId: its
    // standalone ref.
    bool enter(const qm::zero::ModelElement& owner, const detail::FieldInfo& field,
               const qm::zero::ModelElement& child, long index)
    {
        const Level ownerLevel = levels_.back();
        text_.resize(ownerLevel.end);
        std::size_t start = ownerLevel.start;
        if (field.place != nullptr) {
            if (owner.isa<Context>())
                start = ownerLevel.end;
            else
                text_ += '.';
            text_ += field.place;
        } else if (appendZkidRef(text_, child)) {
            levels_.push_back({ownerLevel.end, text_.size()});
            return true;
        } else {
            text_ += '.';
            appendKey(text_, field);
        }
        if (index >= 0) {
            text_ += '[';
            appendNumber(text_, static_cast<unsigned long>(index));
            text_ += ']';
        }
        levels_.push_back({start, text_.size()});
        return false;
    }

    void leave() { levels_.pop_back(); }

private:
    struct Level {
        std::size_t start; // where the ref begins in the text
        std::size_t end;
    };

    std::string text_;
    std::vector<Level> levels_;
};

// Names the elements of a tree by place. The table keeps only the refs that
// differ from the standalone ones: a ref looked for and not found is the
// element's standalone ref.
class RefNamer : public detail::FieldVisitor {
public:
    explicit RefNamer(RefTable& refs) : refs_(refs) {}

    void nameTree(const qm::zero::ModelElement& root)
    {
        path_.start(root);
        walk(root);
        refs_.flush();
    }

    void value(const detail::FieldInfo&, bool, const detail::FieldValue&) override {}
    void child(const detail::FieldInfo& field, bool, const qm::zero::ModelElement& child) override
    {
        if (child)
            name(field, child, -1);
    }
    void list(const detail::FieldInfo& field, bool, const qm::zero::ReferenceCollectionBase& children) override
    {
        for (std::size_t i = 0; i < children.size(); ++i)
            name(field, children.elementAt(i), static_cast<long>(i));
    }
    void link(const detail::FieldInfo&, bool, const qm::zero::ModelElement&) override {}
    void flag(const char*, bool) override {}
    void references(const char*, const qm::zero::ReferenceCollectionBase&) override {}
    void objectMap(const char*, const Chart::Impl::ObjectMap&) override {}

private:
    void name(const detail::FieldInfo& field, const qm::zero::ModelElement& child, long index)
    {
        if (!path_.enter(*owner_, field, child, index))
            refs_.add(child.getImpl(), path_.last(), withZkid(child) != nullptr);
        walk(child);
        path_.leave();
    }

    void walk(const qm::zero::ModelElement& element)
    {
        const qm::zero::ModelElement* outer = owner_;
        owner_ = &element;
        irElement(element).visitFields(*this);
        owner_ = outer;
    }

    RefTable& refs_;
    RefPath path_;
    const qm::zero::ModelElement* owner_ = nullptr;
};

// Texts made once for each name, escaped and quoted: the names are the
// literals of the class and field tables, few and lasting. Each stays once
// made; two names in one slot would make them again and again.
class QuotedNames {
public:
    // The text that make(text) gives for name, made the first time.
    template <class Make>
    const JsonWriter::Quoted& get(const char* name, Make make)
    {
        std::size_t i = slotOf(name);
        if (entries_[i].name != name) {
            if ((count_ + 1) * 2 > entries_.size()) {
                grow();
                i = slotOf(name);
            }
            std::string text;
            make(text);
            entries_[i].name = name;
            entries_[i].quoted.emplace(text);
            ++count_;
        }
        return *entries_[i].quoted;
    }

private:
    struct Entry {
        const char* name = nullptr;
        std::optional<JsonWriter::Quoted> quoted;
    };

    // The name's slot, or the empty one where it would go.
    std::size_t slotOf(const char* name) const
    {
        const std::size_t mask = entries_.size() - 1;
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
        auto i = static_cast<std::size_t>(address * 0x9E3779B97F4A7C15ull >> 32) & mask;
        while (entries_[i].name != nullptr && entries_[i].name != name)
            i = (i + 1) & mask;
        return i;
    }

    void grow()
    {
        std::vector<Entry> old(entries_.size() * 2);
        old.swap(entries_);
        for (Entry& entry : old)
            if (entry.name != nullptr)
                entries_[slotOf(entry.name)] = std::move(entry);
    }

    std::vector<Entry> entries_ = std::vector<Entry>(256);
    std::size_t count_ = 0;
};

// The elements of a tree as objects, streamed: "class" and "ref", then the
// fields, the links and the hand-written state. One visit of an element:
// its links and state are noted as they come, with the fields, and written
// after them. No key repeats between the three parts.
class ElementWriter : public detail::FieldVisitor {
public:
    ElementWriter(JsonWriter& out, const RefTable& refs) : out_(out), refs_(refs) {}

    void writeTree(const qm::zero::ModelElement& root)
    {
        path_.start(root);
        write(root);
    }

    void value(const detail::FieldInfo& field, bool set, const detail::FieldValue& value) override
    {
        if (!set)
            return;
        key(field.name);
        value.write(out_);
    }
    void child(const detail::FieldInfo& field, bool set, const qm::zero::ModelElement& child) override
    {
        if (!set)
            return;
        key(field.name);
        if (child)
            write(field, child, -1);
        else
            out_.null();
    }
    void list(const detail::FieldInfo& field, bool set, const qm::zero::ReferenceCollectionBase& children) override
    {
        if (!set && children.size() == 0)
            return;
        key(field.name);
        out_.beginArray();
        for (std::size_t i = 0; i < children.size(); ++i)
            write(field, children.elementAt(i), static_cast<long>(i));
        out_.endArray();
    }
    // What is noted is the element's own, and lasts while it is written.
    void link(const detail::FieldInfo& field, bool set, const qm::zero::ModelElement& target) override
    {
        if (!set)
            return;
        later_.push_back({Later::link, field.name, false, &target});
        refs_.prefetch(target.getImpl());
    }
    void flag(const char* key, bool value) override { later_.push_back({Later::flag, key, value, nullptr}); }
    void references(const char* key, const qm::zero::ReferenceCollectionBase& targets) override
    {
        later_.push_back({Later::references, key, false, &targets});
    }
    void objectMap(const char* key, const Chart::Impl::ObjectMap& objects) override
    {
        later_.push_back({Later::objectMap, key, false, &objects});
    }

private:
    // A link or a piece of the hand-written state, noted in the visit.
    struct Later {
        enum Kind { link, flag, references, objectMap } kind;
        const char* name; // the field's name or the key
        bool value;       // of a flag
        const void* what; // the target, the references or the map
    };

    void write(const detail::FieldInfo& field, const qm::zero::ModelElement& child, long index)
    {
        path_.enter(*owner_, field, child, index);
        write(child);
        path_.leave();
    }

    // The element whose ref ends the path.
    void write(const qm::zero::ModelElement& element)
    {
        out_.beginObject();
        out_.key(classKey_).string(asIs(element.getImpl()->getClassInfo().name));
        out_.key(refKey_).string(path_.last());
        const qm::zero::ModelElement* outerOwner = owner_;
        owner_ = &element;
        // The children's notes come after this element's and are gone when
        // each child is written: this element's lie together.
        const std::size_t first = later_.size();
        irElement(element).visitFields(*this);
        owner_ = outerOwner;
        for (std::size_t i = first; i < later_.size(); ++i)
            if (later_[i].kind == Later::link)
                writeLink(later_[i]);
        for (std::size_t i = first; i < later_.size(); ++i)
            if (later_[i].kind != Later::link)
                writeState(later_[i]);
        later_.resize(first);
        out_.endObject();
    }

    void writeLink(const Later& link)
    {
        key(link.name);
        const auto& target = *static_cast<const qm::zero::ModelElement*>(link.what);
        if (target)
            ref(target, false);
        else
            out_.null();
    }

    void writeState(const Later& state)
    {
        out_.key(asIs(state.name));
        if (state.kind == Later::flag) {
            out_.boolean(state.value);
        } else if (state.kind == Later::references) {
            const auto& targets = *static_cast<const qm::zero::ReferenceCollectionBase*>(state.what);
            out_.beginArray();
            for (std::size_t i = 0; i < targets.size(); ++i)
                ref(targets.elementAt(i), true);
            out_.endArray();
        } else {
            out_.beginObject();
            for (const auto& [zkid, object] : *static_cast<const Chart::Impl::ObjectMap*>(state.what)) {
                scratch_.clear();
                appendNumber(scratch_, zkid);
                out_.key(scratch_);
                ref(object, true);
            }
            out_.endObject();
        }
    }

    void key(const char* name)
    {
        out_.key(keys_.get(name, [&](std::string& key) { appendLowerFirst(key, name); }));
    }

    // A literal of the tables as it is: a class name or a key.
    const JsonWriter::Quoted& asIs(const char* name)
    {
        return asIs_.get(name, [&](std::string& text) { text = name; });
    }

    // The ref of a link's target; zkIds first for targets that mostly have
    // one, before a look at the table.
    void ref(const qm::zero::ModelElement& target, bool zkidFirst)
    {
        scratch_.clear();
        if (zkidFirst && !refs_.holdsZkids() && appendZkidRef(scratch_, target)) {
            out_.string(scratch_);
            return;
        }
        if (const char* ref = refs_.find(target.getImpl())) {
            out_.string(ref);
            return;
        }
        appendStandaloneRef(scratch_, target);
        out_.string(scratch_);
    }

    JsonWriter& out_;
    const RefTable& refs_;
    RefPath path_;
    const qm::zero::ModelElement* owner_ = nullptr;
    std::vector<Later> later_;
    std::string scratch_;
    const JsonWriter::Quoted classKey_{"class"};
    const JsonWriter::Quoted refKey_{"ref"};
    QuotedNames keys_;
    QuotedNames asIs_;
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
    out.string(std::u16string_view(text));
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
    static const JsonWriter::Quoted classKey("class");
    static const JsonWriter::Quoted rowsKey("rows");
    static const JsonWriter::Quoted columnsKey("columns");
    static const JsonWriter::Quoted dataKey("data");
    const auto it = classes.find(classId);
    out.beginObject();
    out.key(classKey).number(classId);
    out.key(rowsKey).number(rows);
    out.key(columnsKey).number(columns);
    if (it != classes.end()) {
        out.key(dataKey);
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
    RefNamer(refs).nameTree(root);
    ElementWriter(json, refs).writeTree(root);
    json.flush();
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
