/*
 * Finds ports by label with linear probing in an array whose size is a power of two. The caller
 * computes the hash with hashOf and passes it along, so it must belong to the same label as the
 * port or text given.
 */
#include "ir/port_labels.hpp"

#include <yb/i18n/ustring.hpp>

#include <functional>

namespace TK::il {

std::size_t PortLabelTable::hashOf(std::u16string_view label) noexcept
{
    return std::hash<std::u16string_view>()(label);
}

TK::ir::Port PortLabelTable::find(std::u16string_view label, std::size_t hash) const
{
    // Before the first entry there is no array, and slotOf would index into nothing.
    if (used_ == 0)
        return {};
    return slots_[slotOf(label, hash)].port;
}

void PortLabelTable::insertFirst(const TK::ir::Port& port, std::size_t hash)
{
    claim(port, hash);
}

void PortLabelTable::assign(const TK::ir::Port& port, std::size_t hash)
{
    // A free slot already holds the port after claim; the assignment matters when the label was
    // taken, and the stored hash stays right because the labels are equal.
    claim(port, hash).port = port;
}

std::size_t PortLabelTable::slotOf(std::u16string_view label, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.port || (slot.hash == hash && std::u16string_view(slot.port->getLabel()) == label))
            return i;
    }
}

PortLabelTable::Slot& PortLabelTable::claim(const TK::ir::Port& port, std::size_t hash)
{
    // At most half the slots are taken, so every probe ends at a free one.
    if (2 * (used_ + 1) > slots_.size())
        grow();
    Slot& slot = slots_[slotOf(port->getLabel(), hash)];
    if (!slot.port) {
        slot.hash = hash;
        slot.port = port;
        ++used_;
    }
    return slot;
}

void PortLabelTable::grow()
{
    // Starting at 32 and doubling keeps the size a power of two, as the masks need. The 17th label
    // makes 2 * 17 exceed 32 and grows the array to 64.
    std::vector<Slot> old(slots_.empty() ? 32 : 2 * slots_.size());
    old.swap(slots_);
    for (Slot& slot : old) {
        if (slot.port) {
            // The labels in the table are distinct, so the stored hash is enough to find a free
            // slot.
            const std::size_t mask = slots_.size() - 1;
            std::size_t i = slot.hash & mask;
            while (slots_[i].port)
                i = (i + 1) & mask;
            slots_[i] = std::move(slot);
        }
    }
}

const std::u16string& utf16Into(std::u16string& buffer, const std::string& text)
{
    buffer.clear();
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            // The first non-ASCII byte discards the widened prefix, and the whole text is
            // converted anew.
            buffer = yb::i18n::to_ustring(text);
            return buffer;
        }
        buffer.push_back(static_cast<char16_t>(byte));
    }
    return buffer;
}

} // namespace TK::il
