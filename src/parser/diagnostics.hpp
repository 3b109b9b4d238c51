#pragma once

#include <boost/spirit/home/support/info.hpp>

#include <iostream>
#include <string>

namespace TK::il::parser {

// The error handler's message for a failed expectation point: the prefix, the
// description of the expected element in Spirit's own rendering, and the rest
// of the text from the error position, byte for byte, between double quotes.
// Wrapped in boost::phoenix::function by the grammars and called from
// qi::on_error<qi::fail> with (_1, _2, _3, _4).
class ExpectationReport {
public:
    using result_type = void;

    explicit ExpectationReport(const char* prefix) : prefix_(prefix) {}

    template <typename Iterator>
    void operator()(Iterator /*first*/, Iterator last, Iterator where, const boost::spirit::info& what) const
    {
        std::cerr << prefix_ << what << " here: \"" << std::string(where, last) << '"' << std::endl;
    }

private:
    const char* prefix_;
};

inline constexpr const char* chartErrorPrefix = "Error! Expecting ";
inline constexpr const char* valueErrorPrefix = "Cannot parse input.  Expecting ";

} // namespace TK::il::parser
