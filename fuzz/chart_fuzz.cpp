// The input as a chart text through TK::il::parseChart into a fresh model.
// The documented failures are fine; any other exception escapes and counts as
// a finding, as do crashes, leaks, undefined behaviour and hangs.

#include "fuzz_support.hpp"
#include "vktk_il/parse_chart.hpp"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>
#include <foundation/core/except/exception.hpp>
#include <qm/zero/model.hpp>

#include <cstring>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz_support::textOf(data, size);
    const qm::zero::Model model = qm::zero::Model::create();
    try {
        const TK::ir::Context context = TK::il::parseChart(model, text);
        if (!context)
            fuzz_support::finding("parseChart returned a null context");
    } catch (const boost::bad_optional_access&) {
    } catch (const boost::spirit::qi::expectation_failure<std::string::const_iterator>& e) {
        // Only a block comment left open after the chart gets here.
        if (e.last != text.end() || e.first != text.end())
            fuzz_support::finding("an expectation failure short of the end of the text");
    } catch (const boost::bad_lexical_cast&) {
    } catch (const std::out_of_range& e) {
        if (std::strcmp(e.what(), "map::at") != 0)
            throw;
    } catch (const TK::il::NestingTooDeep&) {
    } catch (const TK::il::UnresolvedTransitionEnd&) {
    } catch (const foundation::core::except::Exception&) {
    }
    return 0;
}
