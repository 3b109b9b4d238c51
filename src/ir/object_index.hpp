#pragma once

#include <tk/ir/ir.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TK::il {

// A chart's objects by zkId, for a pass that looks up many of them while the
// object map stays as it is: one flat array where the map walks a tree of
// nodes spread over the heap. The ids of a parsed chart are nearly dense, so
// they index the array directly, and neighbouring ids are looked up in
// neighbouring slots; ids too sparse for that are hashed. The index refers to
// the map's elements, so it is valid only as long as the map is not changed.
class ObjectIndex {
public:
    explicit ObjectIndex(const TK::ir::Chart::Impl::ObjectMap& objects);

    // The object under the id, or a null object.
    const TK::ir::Object& operator[](unsigned id) const;

private:
    struct Slot {
        unsigned id = 0;
        const TK::ir::Object* object = nullptr; // null while the slot is free
    };

    std::size_t hashed(unsigned id) const
    {
        return static_cast<std::size_t>((std::uint64_t{id} * 0x9E3779B97F4A7C15u) >> shift_);
    }

    std::vector<const TK::ir::Object*> byId_; // when the ids are dense
    std::vector<Slot> slots_;                 // otherwise
    unsigned shift_ = 0;
};

} // namespace TK::il
