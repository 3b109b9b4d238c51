#include "ir/object_index.hpp"

#include <iterator>

namespace TK::il {

namespace {

// Up to this many ids per object the array is indexed by id.
constexpr std::size_t denseIdsPerObject = 4;

} // namespace

ObjectIndex::ObjectIndex(const TK::ir::Chart::Impl::ObjectMap& objects)
{
    if (objects.empty())
        return;
    // The map is ordered by id, so its last entry holds the largest.
    const std::size_t largest = std::prev(objects.end())->first;
    if (largest < denseIdsPerObject * objects.size()) {
        byId_.resize(largest + 1);
        for (const auto& [id, object] : objects)
            byId_[id] = &object;
        return;
    }
    // At least twice the slots of the objects, so that every probe ends at a
    // free slot soon.
    unsigned bits = 4;
    while ((std::size_t(1) << bits) < 2 * objects.size())
        ++bits;
    slots_.resize(std::size_t(1) << bits);
    shift_ = 64 - bits;
    const std::size_t mask = slots_.size() - 1;
    for (const auto& [id, object] : objects) {
        std::size_t i = hashed(id);
        while (slots_[i].object != nullptr)
            i = (i + 1) & mask;
        slots_[i] = Slot{id, &object};
    }
}

const TK::ir::Object& ObjectIndex::operator[](unsigned id) const
{
    static const TK::ir::Object none;
    if (slots_.empty()) {
        const TK::ir::Object* object = id < byId_.size() ? byId_[id] : nullptr;
        return object != nullptr ? *object : none;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashed(id);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.object == nullptr)
            return none;
        if (slot.id == id)
            return *slot.object;
    }
}

} // namespace TK::il
