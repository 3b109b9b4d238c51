/*
 * Instantiates the machine grammar for TextSink, which appends its output to a string.
 */
#include "generator/machine_generator_def.hpp"
#include "generator/tentative.hpp"

namespace TK::il::generator {

template struct MachineGenerator<TextSink>;

} // namespace TK::il::generator
