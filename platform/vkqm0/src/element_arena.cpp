/*
 * Serves element storage from three sources: the free list of the rounded size, the current chunk,
 * or the heap for large blocks. A count of live blocks and the flag set by leave() decide when the
 * arena deletes itself, so whichever of the last deallocate() and leave() comes second ends it.
 */
#include "element_arena.hpp"

#include <sys/mman.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_ZERO_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QM_ZERO_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QM_ZERO_POISON(address, size) ((void)(address), (void)(size))
#define QM_ZERO_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace qm::zero {

ElementArena::~ElementArena()
{
    while (chunks_ != nullptr) {
        Chunk* const next = chunks_->next;
        // Address sanitizer marks outlive the mapping and would hit whatever is mapped at these
        // addresses later.
        QM_ZERO_UNPOISON(chunks_, chunkSize);
        ::munmap(chunks_, chunkSize);
        chunks_ = next;
    }
}

void* ElementArena::allocate(std::size_t size)
{
    const std::size_t rounded = roundUp(size);
    void* block = nullptr;
    // For example, 40 bytes round to 48 and use list 2; 1024 use the last list, 63; 1025 round to
    // 1040 and go to the heap.
    if (rounded > sizeClasses * granule) {
        block = ::operator new(size);
    } else if (FreeBlock*& head = free_[rounded / granule - 1]; head != nullptr) {
        QM_ZERO_UNPOISON(head, rounded);
        block = head;
        head = head->next;
    } else {
        block = carve(rounded);
    }
    ++blocks_;
    return block;
}

void* ElementArena::carve(std::size_t size)
{
    // Both pointers start out null, so the first call maps a chunk.
    if (static_cast<std::size_t>(end_ - cursor_) < size) {
        // Straight from the system: a chunk given back to the heap would make
        // it sort all its small free blocks at once.
        void* const memory = ::mmap(nullptr, chunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        auto* const chunk = ::new (memory) Chunk{chunks_};
        chunks_ = chunk;
        cursor_ = reinterpret_cast<char*>(chunk) + chunkHeader;
        end_ = reinterpret_cast<char*>(chunk) + chunkSize;
        QM_ZERO_POISON(cursor_, chunkSize - chunkHeader);
    }
    void* const block = cursor_;
    cursor_ += size;
    QM_ZERO_UNPOISON(block, size);
    return block;
}

void ElementArena::deallocate(void* block, std::size_t size) noexcept
{
    const std::size_t rounded = roundUp(size);
    if (rounded > sizeClasses * granule) {
        ::operator delete(block);
    } else {
        FreeBlock*& head = free_[rounded / granule - 1];
        // The link lies inside the freed block, so it is written before poisoning.
        head = ::new (block) FreeBlock{head};
        QM_ZERO_POISON(block, rounded);
    }
    // No member may be touched after this.
    if (--blocks_ == 0 && left_)
        delete this;
}

void ElementArena::leave() noexcept
{
    left_ = true;
    if (blocks_ == 0)
        delete this;
}

} // namespace qm::zero
