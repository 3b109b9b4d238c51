#pragma once

#include <qm/zero/model.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::zero {

// The storage of a model's elements: blocks carved from large chunks, with a
// free list per size class for the blocks of elements that go while the model
// lives on. A model makes millions of small elements and lets them all go at
// once; the chunks then go back in a few calls instead of one free a block.
// The arena lives while its model or any of its elements does, as a handle
// may keep an element after its model has gone.
class ElementArena {
public:
    ElementArena() = default;
    ElementArena(const ElementArena&) = delete;
    ElementArena& operator=(const ElementArena&) = delete;

    void* allocate(std::size_t size);
    // The block of allocate(size); the arena goes with the last block once its model has.
    void deallocate(void* block, std::size_t size) noexcept;
    // The model lets go of the arena.
    void leave() noexcept;

private:
    ~ElementArena();

    static constexpr std::size_t granule = 16;
    static constexpr std::size_t sizeClasses = 64; // blocks up to 1 KiB
    // Pages of a chunk are only taken as blocks are carved from it.
    static constexpr std::size_t chunkSize = std::size_t{1} << 20;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
    };
    static constexpr std::size_t chunkHeader = (sizeof(Chunk) + granule - 1) / granule * granule;

    static std::size_t roundUp(std::size_t size) noexcept { return (size + granule - 1) / granule * granule; }
    void* carve(std::size_t size);

    std::array<FreeBlock*, sizeClasses> free_{};
    Chunk* chunks_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t blocks_ = 0; // allocated and not given back
    bool left_ = false;
};

} // namespace qm::zero
