#pragma once

// Container ports by label, for the collections too large to search one by
// one, and the UTF-16 form of a label in a reused buffer.

#include <tk/ir/ir.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TK::il {

// Ports by their label, one per label. Open addressing over a single array:
// a container with thousands of named ports costs one allocation, and a
// look-up reads a slot or two instead of a chain of nodes.
class PortLabelTable {
public:
    static std::size_t hashOf(std::u16string_view label) noexcept;

    std::size_t size() const noexcept { return used_; }
    // The port with the label, or a null port.
    TK::ir::Port find(std::u16string_view label, std::size_t hash) const;
    // Enters the port under its own label, unless one of that label is there.
    void insertFirst(const TK::ir::Port& port, std::size_t hash);
    // Enters the port under its own label, in the place of one of that label.
    void assign(const TK::ir::Port& port, std::size_t hash);

private:
    struct Slot {
        std::size_t hash = 0;
        TK::ir::Port port; // null while the slot is free
    };

    // The slot of the label, or the free one where it would go.
    std::size_t slotOf(std::u16string_view label, std::size_t hash) const;
    Slot& claim(const TK::ir::Port& port, std::size_t hash);
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// The text in UTF-16 as yb::i18n::to_ustring makes it, written into `buffer`
// so that converting many labels allocates once; ASCII is widened in place.
const std::u16string& utf16Into(std::u16string& buffer, const std::string& text);

} // namespace TK::il
