// Calls the library as an embedding product does and checks that each
// documented failure can be caught by its own type.

#include <vktk_il/parse_chart.hpp>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <functional>
#include <iostream>
#include <string>

namespace {

// Shared by main and expectCaught; any value but 0 turns into exit code 1, so a failed check does
// not stop the later ones.
int failures = 0;

// The handler for Expected comes first, so an exception that arrives there was recognised by its
// own type. One that only matches std::exception is counted as a failure, as is a call that
// returns normally.
template <typename Expected>
void expectCaught(const char* name, const std::string& text)
{
    // A new model for each call, so an element count of 0 afterwards means the failed call left
    // nothing behind.
    const qm::zero::Model model = qm::zero::Model::create();
    try {
        TK::il::parseChart(model, text);
        std::cerr << name << ": nothing thrown\n";
        ++failures;
    } catch (const Expected&) {
        if (model.getElementCount() != 0) {
            std::cerr << name << ": the model kept elements of the failed call\n";
            ++failures;
        }
    } catch (const std::exception& e) {
        std::cerr << name << ": caught as std::exception only: " << e.what() << '\n';
        ++failures;
    }
}

} // namespace

int main()
{
    const qm::zero::Model model = qm::zero::Model::create();
    const TK::ir::Context context = TK::il::parseChart(model, "chart Top { atomic A; }");
    if (!context || !context->hasChart()) {
        std::cerr << "no chart\n";
        ++failures;
    }

    // The braces are never closed, so the nesting limit has to be reported before the parser
    // reaches the end of the text and misses them.
    std::string deep = "chart S {";
    for (std::size_t i = 0; i < TK::il::maxStateNesting + 5; ++i)
        deep += " S {";

    expectCaught<boost::bad_optional_access>("boost::bad_optional_access", "not a chart");
    expectCaught<boost::spirit::qi::expectation_failure<std::string::const_iterator>>(
        "boost::spirit::qi::expectation_failure", "chart A; /* open");
    // The value 2 is well-formed property text; what fails is its conversion.
    expectCaught<boost::bad_lexical_cast>("boost::bad_lexical_cast", "chart A { properties { isKroBased: 2; } }");
    expectCaught<TK::il::NestingTooDeep>("TK::il::NestingTooDeep", deep);
    expectCaught<TK::il::UnresolvedTransitionEnd>("TK::il::UnresolvedTransitionEnd",
                                                  "chart Top { atomic A; transitions { A -> Nowhere; } }");

    std::cout << (failures == 0 ? "consumer: all failures caught by type\n" : "consumer: FAILED\n");
    return failures == 0 ? 0 : 1;
}
