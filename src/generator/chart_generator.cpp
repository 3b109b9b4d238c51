/*
 * Compiles the chart grammar once for TextSink, so generate.cpp needs only its declaration.
 */
#include "generator/chart_generator_def.hpp"
#include "generator/tentative.hpp"

namespace TK::il::generator {

template struct ChartGenerator<TextSink>;

} // namespace TK::il::generator
