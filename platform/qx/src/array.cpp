#include "qx/array.hpp"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

struct qxArray_tag {
    qxClassID classId;
    std::vector<std::uint64_t> dims;
    std::size_t count;
    std::size_t elementSize;
    // Whole max_align_t units, so that every element type is aligned.
    std::unique_ptr<std::max_align_t[]> data;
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
    return array->dims.size();
}

const std::uint64_t* qxGetDimensions(const qxArray_tag* array) noexcept
{
    return array->dims.data();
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
    return array->data.get();
}

void qxDestroyArray(qxArray_tag* array) noexcept
{
    delete array;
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

    std::size_t count = 1;
    for (const std::uint64_t dim : dims)
        count = checkedProduct(count, dim);
    const std::size_t bytes = checkedProduct(elementSize, count);
    const std::size_t units = bytes / sizeof(std::max_align_t) + (bytes % sizeof(std::max_align_t) != 0);

    std::unique_ptr<qxArray_tag, qxDestroy_deleter> array(new qxArray_tag{
        classId, std::vector<std::uint64_t>(dims.begin(), dims.end()), count, elementSize, nullptr});
    array->data.reset(new std::max_align_t[units]);
    std::memset(array->data.get(), 0, units * sizeof(std::max_align_t));
    return array;
}

} // namespace matrix::detail
