#pragma once

// The heap of a benchmark program, counted by its own operator new and
// delete. Include it in the one source file of the program: the operators
// are defined here.

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace bench_heap {

// While `counting`, the bytes of the heap that operator new has handed out and
// not yet taken back since counting began (blocks older than that count
// negative when they go), and the most there were. Outside the one counted
// call nothing is measured, so the timed iterations pay nothing for it.
struct Heap {
    static inline bool counting = false;
    static inline long long live = 0;
    static inline long long peak = 0;

    static void* take(std::size_t size, std::size_t alignment = 0)
    {
        void* block = alignment == 0 ? std::malloc(size == 0 ? 1 : size)
                                     : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        if (block == nullptr)
            throw std::bad_alloc();
        if (counting) {
            live += static_cast<long long>(malloc_usable_size(block));
            if (live > peak)
                peak = live;
        }
        return block;
    }

    // Counts from nothing while f runs.
    template <typename F>
    static void countDuring(F&& f)
    {
        live = 0;
        peak = 0;
        counting = true;
        f();
        counting = false;
    }

    static void give(void* block) noexcept
    {
        if (block == nullptr)
            return;
        if (counting)
            live -= static_cast<long long>(malloc_usable_size(block));
        std::free(block);
    }
};

} // namespace bench_heap

void* operator new(std::size_t size)
{
    return bench_heap::Heap::take(size);
}
void* operator new[](std::size_t size)
{
    return bench_heap::Heap::take(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return bench_heap::Heap::take(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return bench_heap::Heap::take(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete[](void* block) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    bench_heap::Heap::give(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    bench_heap::Heap::give(block);
}
