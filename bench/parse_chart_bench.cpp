// TK::il::parseChart end to end on every generated shape: the text to the
// created context in a fresh model. Beside the time, the peak of the heap
// during one call, per byte of chart text, from the operator new of this
// program.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include "vktk_il/parse_chart.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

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

    static void give(void* block) noexcept
    {
        if (block == nullptr)
            return;
        if (counting)
            live -= static_cast<long long>(malloc_usable_size(block));
        std::free(block);
    }
};

void buildChart(benchmark::State& state, bench_charts::Shape shape)
{
    const auto& chart = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const qm::zero::Model model = qm::zero::Model::create();
        TK::ir::Context context;
        state.SetIterationTime(bench_report::timed([&] { context = TK::il::parseChart(model, chart.text); }));
        // The context and the model go outside the timing.
    }
    const double bytes = static_cast<double>(chart.text.size());
    bench_report::setThroughput(state, bytes, static_cast<double>(chart.nodes));

    // The text and everything else that lives already is not counted; the
    // returned context is.
    {
        const qm::zero::Model model = qm::zero::Model::create();
        Heap::live = 0;
        Heap::peak = 0;
        Heap::counting = true;
        const TK::ir::Context context = TK::il::parseChart(model, chart.text);
        Heap::counting = false;
        state.counters["peak_heap_per_text_byte"] = static_cast<double>(Heap::peak) / bytes;
        state.counters["kept_heap_per_text_byte"] = static_cast<double>(Heap::live) / bytes;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return Heap::take(size);
}
void* operator new[](std::size_t size)
{
    return Heap::take(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Heap::take(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Heap::take(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept
{
    Heap::give(block);
}
void operator delete[](void* block) noexcept
{
    Heap::give(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Heap::give(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Heap::give(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Heap::give(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Heap::give(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Heap::give(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Heap::give(block);
}

int main(int argc, char** argv)
{
    bench_charts::registerOnShapes("parseChart", buildChart);
    return bench_report::main(argc, argv);
}
