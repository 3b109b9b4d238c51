/*
 * Exercises do_create_numeric and the qx accessors on the arrays it returns: class, element size,
 * dimensions, element count, zeroed and aligned data, and the requests it refuses. The result owns
 * the array, so the tests hand array.get() to the accessors and free nothing by hand. Refusals
 * come in two kinds: std::invalid_argument for a bad class, complexity or number of dimensions,
 * and std::length_error for sizes that overflow.
 */
#include <qx/array.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using matrix::detail::do_create_numeric;

TEST(QxArrayTest, EveryClassHasItsElementSizeAndStartsZeroed)
{
    struct Case {
        qxClassID classId;
        std::size_t elementSize;
    };
    const std::vector<Case> cases = {
        {qxDOUBLE_CLASS, 8}, {qxSINGLE_CLASS, 4}, {qxINT8_CLASS, 1},  {qxUINT8_CLASS, 1},  {qxINT16_CLASS, 2},
        {qxUINT16_CLASS, 2}, {qxINT32_CLASS, 4},  {qxUINT32_CLASS, 4}, {qxINT64_CLASS, 8}, {qxUINT64_CLASS, 8},
    };
    for (const auto& c : cases) {
        const std::uint64_t dims[] = {3, 5};
        const auto array = do_create_numeric(dims, c.classId, qxREAL);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(qxGetClassID(array.get()), c.classId);
        EXPECT_EQ(qxGetElementSize(array.get()), c.elementSize);
        ASSERT_EQ(qxGetNumberOfDimensions(array.get()), 2u);
        EXPECT_EQ(qxGetDimensions(array.get())[0], 3u);
        EXPECT_EQ(qxGetDimensions(array.get())[1], 5u);
        ASSERT_EQ(qxGetNumberOfElements(array.get()), 15u);

        const auto* bytes = static_cast<const unsigned char*>(qxGetData(array.get()));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
        // The comparison covers the whole data area: 3 * 5 = 15 elements, so 120 bytes for
        // qxDOUBLE_CLASS and 15 for qxINT8_CLASS.
        const std::vector<unsigned char> zeros(15 * c.elementSize, 0);
        EXPECT_EQ(std::memcmp(bytes, zeros.data(), zeros.size()), 0) << c.classId;
    }
}

TEST(QxArrayTest, DataIsWritableAndStaysWithTheArray)
{
    const std::uint64_t dims[] = {2, 2};
    auto array = do_create_numeric(dims, qxINT64_CLASS, qxREAL);
    auto* data = static_cast<std::int64_t*>(qxGetData(array.get()));
    // Values next to the int64 minimum need the full 64 bits; a detour through double would round
    // min + 3 back to min.
    for (int i = 0; i < 4; ++i)
        data[i] = std::numeric_limits<std::int64_t>::min() + i;
    // Moving hands over ownership, so from here on the data has to be read through moved.
    const auto moved = std::move(array);
    EXPECT_EQ(static_cast<const std::int64_t*>(qxGetData(moved.get()))[3], std::numeric_limits<std::int64_t>::min() + 3);
}

TEST(QxArrayTest, MoreDimensionsAndEmptyArrays)
{
    // Three dimensions take more room before the data, which stays aligned.
    const std::uint64_t three[] = {2, 3, 4};
    const auto cube = do_create_numeric(three, qxDOUBLE_CLASS, qxREAL);
    EXPECT_EQ(qxGetNumberOfElements(cube.get()), 24u);
    EXPECT_EQ(qxGetDimensions(cube.get())[2], 4u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(qxGetData(cube.get())) % alignof(std::max_align_t), 0u);

    // One zero dimension makes the count 0 * 7 = 0, yet the request is valid: the array is not
    // null and still reports the 7.
    const std::uint64_t empty[] = {0, 7};
    const auto array = do_create_numeric(empty, qxDOUBLE_CLASS, qxREAL);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(qxGetNumberOfElements(array.get()), 0u);
    EXPECT_EQ(qxGetDimensions(array.get())[1], 7u);
}

TEST(QxArrayTest, RejectsWhatItCannotMake)
{
    const std::uint64_t dims[] = {1, 1};
    EXPECT_THROW(do_create_numeric(dims, static_cast<qxClassID>(5), qxREAL), std::invalid_argument);
    EXPECT_THROW(do_create_numeric(dims, static_cast<qxClassID>(16), qxREAL), std::invalid_argument);
    EXPECT_THROW(do_create_numeric(dims, qxDOUBLE_CLASS, static_cast<qxComplexity>(1)), std::invalid_argument);
    // The view covers just the first entry of dims, and a single dimension is refused.
    EXPECT_THROW(do_create_numeric(matrix::detail::dims_view(dims, 1), qxDOUBLE_CLASS, qxREAL),
                 std::invalid_argument);

    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    // Here the element count itself overflows, as huge * 2 does not fit 64 bits.
    const std::uint64_t countOverflows[] = {huge, 2};
    EXPECT_THROW(do_create_numeric(countOverflows, qxUINT8_CLASS, qxREAL), std::length_error);
    // The count, 2^62 - 1, still fits, but at 8 bytes an element the size would be 2^65 - 8.
    const std::uint64_t bytesOverflow[] = {huge / 4, 1};
    EXPECT_THROW(do_create_numeric(bytesOverflow, qxDOUBLE_CLASS, qxREAL), std::length_error);
    // The data fits a size_t, but not with the array's header before it.
    const std::uint64_t withHeaderOverflows[] = {huge, 1};
    EXPECT_THROW(do_create_numeric(withHeaderOverflows, qxUINT8_CLASS, qxREAL), std::length_error);
}

TEST(QxArrayTest, DestroyingNullIsHarmless)
{
    qxDestroyArray(nullptr);
    // A unique_ptr does not call its deleter when it holds null, so the deleter is called by hand
    // to reach this case.
    matrix::detail::qxDestroy_deleter{}(nullptr);
}

} // namespace
