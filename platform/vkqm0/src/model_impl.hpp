#pragma once

#include "element_arena.hpp"

#include <qm/zero/model.hpp>

#include <cstdint>
#include <vector>

namespace qm::zero {

class Model::Impl {
public:
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // Every element still held leaves the model.
    ~Impl();

    void addRef() noexcept { ++refs; }
    void removeRef() noexcept
    {
        if (--refs == 0)
            delete this;
    }

    // The next element gets this serial; a transaction remembers it.
    std::uint64_t mark() const noexcept { return nextSerial; }
    void add(ModelElement::Impl& element);
    // The element of the serial while the model holds it, else null.
    ModelElement find(std::uint64_t serial) const noexcept;
    // Removes every element whose serial is mark or later.
    void rollbackTo(std::uint64_t mark) noexcept;

    std::vector<ModelElement> elements; // in creation order
    ElementArena& arena = *new ElementArena; // left by the destructor

private:
    static void detach(std::vector<ModelElement>& leaving) noexcept;

    long refs = 0;
    std::uint64_t nextSerial = 0;
};

} // namespace qm::zero
