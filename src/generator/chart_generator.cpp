#include "generator/chart_generator_def.hpp"

#include <iterator>
#include <string>

namespace TK::il::generator {

template struct ChartGenerator<std::back_insert_iterator<std::string>>;

} // namespace TK::il::generator
