#pragma once

#include <memory>

namespace TK {

// A handle that creates its node on first access. Every access goes through
// `self`, which always points at this very handle (never at the handle it was
// copied from), so a handle reached through a const reference can still fill
// itself, and copies held in vectors or variants stay correct after those
// containers copy or reallocate their elements.
template <typename T, typename P = std::shared_ptr<T>>
class deferred {
public:
    using element_type = T;

    deferred() noexcept : self(this) {}
    // A copy shares a filled handle's node; a copy of an empty handle stays
    // empty and later creates a node of its own. Moving is copying. Neither
    // throws, so containers of handles (and of variants holding them) move
    // their elements when they grow instead of copying them.
    deferred(const deferred& other) noexcept : self(this), node(other.node) {}
    deferred& operator=(const deferred& other) noexcept
    {
        node = other.node;
        return *this;
    }
    ~deferred() = default;

    T& get() const
    {
        if (!self->node)
            self->node = std::make_shared<T>();
        return *self->node;
    }

    // As get(), but a node made here takes its memory, and its reference
    // count's, from `alloc`.
    template <typename Alloc>
    T& get(const Alloc& alloc) const
    {
        if (!self->node)
            self->node = std::allocate_shared<T>(alloc);
        return *self->node;
    }

    // Inspection without creating anything; for tests and diagnostics.
    bool empty() const noexcept { return !node; }
    const P& pointer() const noexcept { return node; }
    const deferred* address() const noexcept { return self; }

private:
    deferred* self;
    P node;
};

} // namespace TK
