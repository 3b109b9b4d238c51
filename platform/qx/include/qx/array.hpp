#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#define QX_API __attribute__((visibility("default")))

// An array: its element class, its dimensions and its real data, one
// contiguous block of elements. Opaque to callers.
struct qxArray_tag;

enum qxClassID : int {
    qxDOUBLE_CLASS = 6,
    qxSINGLE_CLASS = 7,
    qxINT8_CLASS = 8,
    qxUINT8_CLASS = 9,
    qxINT16_CLASS = 10,
    qxUINT16_CLASS = 11,
    qxINT32_CLASS = 12,
    qxUINT32_CLASS = 13,
    qxINT64_CLASS = 14,
    qxUINT64_CLASS = 15,
};

enum qxComplexity : int {
    qxREAL = 0,
};

QX_API qxClassID qxGetClassID(const qxArray_tag* array) noexcept;
QX_API std::size_t qxGetNumberOfDimensions(const qxArray_tag* array) noexcept;
QX_API const std::uint64_t* qxGetDimensions(const qxArray_tag* array) noexcept;
QX_API std::size_t qxGetNumberOfElements(const qxArray_tag* array) noexcept;
QX_API std::size_t qxGetElementSize(const qxArray_tag* array) noexcept;
// The real data: qxGetNumberOfElements elements of the class's element type.
QX_API void* qxGetData(const qxArray_tag* array) noexcept;
// Releases the array; a null array is ignored.
QX_API void qxDestroyArray(qxArray_tag* array) noexcept;

namespace matrix::detail {

// A read-only view of a contiguous list of dimensions.
class dims_view {
public:
    constexpr dims_view(const std::uint64_t* data, std::size_t size) noexcept : data_(data), size_(size) {}
    template <std::size_t N>
    constexpr dims_view(const std::uint64_t (&dims)[N]) noexcept : data_(dims), size_(N)
    {
    }

    constexpr const std::uint64_t* data() const noexcept { return data_; }
    constexpr std::size_t size() const noexcept { return size_; }
    constexpr const std::uint64_t* begin() const noexcept { return data_; }
    constexpr const std::uint64_t* end() const noexcept { return data_ + size_; }

private:
    const std::uint64_t* data_;
    std::size_t size_;
};

struct qxDestroy_deleter {
    void operator()(qxArray_tag* array) const noexcept { qxDestroyArray(array); }
};

// A new array of at least two dimensions whose elements are all zero. Throws
// std::invalid_argument for an unknown class or complexity or fewer than two
// dimensions, std::length_error when the size cannot be represented, and
// std::bad_alloc when memory runs out; never returns null.
QX_API std::unique_ptr<qxArray_tag, qxDestroy_deleter> do_create_numeric(dims_view dims, qxClassID classId,
                                                                         qxComplexity complexity);

} // namespace matrix::detail
