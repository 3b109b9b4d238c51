// The input as a machine text through parseMachineText. The documented
// failures of the reader are fine; anything else escapes as a finding.

#include "ast/node_id.hpp"
#include "fuzz_support.hpp"
#include "parser/parse_machine_text.hpp"
#include "vktk_il/errors.hpp"

#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz_support::textOf(data, size);
    TK::il::ast::newNodeId(true);
    try {
        const auto machine = TK::il::parser::parseMachineText(text);
        if (machine)
            machine->get();
    } catch (const boost::spirit::qi::expectation_failure<std::string::const_iterator>& e) {
        // Only a block comment left open after the machine gets here.
        if (e.last != text.end() || e.first != text.end())
            fuzz_support::finding("an expectation failure short of the end of the text");
    } catch (const TK::il::NestingTooDeep&) {
    }
    return 0;
}
