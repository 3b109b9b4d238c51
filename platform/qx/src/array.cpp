/*
 * Creates, inspects and frees numeric arrays, each held in a single aligned allocation. Creation
 * validates its arguments and computes every size with overflow checks before allocating, then
 * builds the header in place and fills in what follows it. The accessors read that header or
 * derive addresses from it, and they dereference their argument unchecked; only qxDestroyArray
 * takes null.
 */
#include "qx/array.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

// One block holds the array: this header, its dimensions, then its data. A
// caller may keep arrays for as long as the process runs, so an array pins
// one piece of the heap rather than three.
struct alignas(std::max_align_t) qxArray_tag {
    qxClassID classId;
    std::size_t dimensionCount;
    std::size_t count;
    std::size_t elementSize;

    // The header's size is a multiple of its max_align_t alignment, so the dimensions can start
    // right behind it.
    std::uint64_t* dims() noexcept { return reinterpret_cast<std::uint64_t*>(this + 1); }
    const std::uint64_t* dims() const noexcept { return reinterpret_cast<const std::uint64_t*>(this + 1); }
    // After the dimensions, on a max_align_t boundary, so that every element type is aligned.
    static std::size_t dataOffset(std::size_t dimensionCount) noexcept
    {
        // With a 32-byte header and 16-byte alignment, two dimensions end at 48, which stays 48;
        // three end at 56, which rounds up to 64.
        const std::size_t end = sizeof(qxArray_tag) + dimensionCount * sizeof(std::uint64_t);
        return (end + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    }
    void* data() noexcept { return reinterpret_cast<char*>(this) + dataOffset(dimensionCount); }
};

namespace {

std::size_t elementSizeOf(qxClassID classId)
{
    switch (classId) {
    case qxDOUBLE_CLASS:
    case qxINT64_CLASS:
    case qxUINT64_CLASS:
        return 8;
    case qxSINGLE_CLASS:
    case qxINT32_CLASS:
    case qxUINT32_CLASS:
        return 4;
    case qxINT16_CLASS:
    case qxUINT16_CLASS:
        return 2;
    case qxINT8_CLASS:
    case qxUINT8_CLASS:
        return 1;
    }
    throw std::invalid_argument("qx: unknown numeric class");
}

// Dividing the limit tests for overflow without overflowing, and a zero a skips the division. A
// zero dimension therefore protects only the ones after it: an overflow before it still throws.
std::size_t checkedProduct(std::size_t a, std::uint64_t b)
{
    if (b > std::numeric_limits<std::size_t>::max() || (a != 0 && b > std::numeric_limits<std::size_t>::max() / a))
        throw std::length_error("qx: array too large");
    return a * static_cast<std::size_t>(b);
}

} // namespace

qxClassID qxGetClassID(const qxArray_tag* array) noexcept
{
    return array->classId;
}

std::size_t qxGetNumberOfDimensions(const qxArray_tag* array) noexcept
{
    return array->dimensionCount;
}

const std::uint64_t* qxGetDimensions(const qxArray_tag* array) noexcept
{
    return array->dims();
}

std::size_t qxGetNumberOfElements(const qxArray_tag* array) noexcept
{
    return array->count;
}

std::size_t qxGetElementSize(const qxArray_tag* array) noexcept
{
    return array->elementSize;
}

void* qxGetData(const qxArray_tag* array) noexcept
{
    return const_cast<qxArray_tag*>(array)->data();
}

void qxDestroyArray(qxArray_tag* array) noexcept
{
    if (array == nullptr)
        return;
    // The memory came from aligned operator new, so it must go back through the aligned delete
    // with the same alignment.
    array->~qxArray_tag();
    ::operator delete(array, std::align_val_t{alignof(qxArray_tag)});
}

namespace matrix::detail {

std::unique_ptr<qxArray_tag, qxDestroy_deleter> do_create_numeric(dims_view dims, qxClassID classId,
                                                                  qxComplexity complexity)
{
    const std::size_t elementSize = elementSizeOf(classId);
    if (complexity != qxREAL)
        throw std::invalid_argument("qx: unsupported complexity");
    if (dims.size() < 2)
        throw std::invalid_argument("qx: an array has at least two dimensions");

    // For a 3 by 4 double array count is 12 and bytes 96. A zero dimension gives no elements, yet
    // the block still holds the header and dimensions.
    std::size_t count = 1;
    for (const std::uint64_t dim : dims)
        count = checkedProduct(count, dim);
    const std::size_t bytes = checkedProduct(elementSize, count);
    const std::size_t offset = qxArray_tag::dataOffset(dims.size());
    // Compared by subtraction because offset + bytes could itself wrap around.
    if (bytes > std::numeric_limits<std::size_t>::max() - offset)
        throw std::length_error("qx: array too large");
    void* const block = ::operator new(offset + bytes, std::align_val_t{alignof(qxArray_tag)});
    std::unique_ptr<qxArray_tag, qxDestroy_deleter> array(::new (block)
                                                              qxArray_tag{classId, dims.size(), count, elementSize});
    // Needs the header in place first, since data() finds its offset from dimensionCount.
    std::copy(dims.begin(), dims.end(), array->dims());
    std::memset(array->data(), 0, bytes);
    return array;
}

} // namespace matrix::detail
