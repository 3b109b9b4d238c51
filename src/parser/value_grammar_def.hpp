#pragma once

#include "parser/real_element.hpp"
#include "parser/value_grammar.hpp"

#include <boost/proto/traits.hpp>
#include <boost/spirit/home/qi/char/char.hpp>
#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/copy.hpp>
#include <boost/spirit/home/qi/nonterminal/error_handler.hpp>
#include <boost/spirit/home/qi/numeric/bool.hpp>
#include <boost/spirit/home/qi/numeric/int.hpp>
#include <boost/spirit/home/qi/numeric/uint.hpp>
#include <boost/spirit/home/qi/operator/alternative.hpp>
#include <boost/spirit/home/qi/operator/expect.hpp>
#include <boost/spirit/home/qi/operator/list.hpp>
#include <boost/spirit/home/qi/meta_compiler.hpp>
#include <boost/spirit/home/qi/parser.hpp>
#include <boost/spirit/home/qi/skip_over.hpp>
#include <boost/spirit/home/qi/string/lit.hpp>
#include <boost/spirit/home/support/argument.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/spirit/home/support/unused.hpp>

#include <list>
#include <tuple>
#include <type_traits>
#include <utility>

namespace boost::spirit::traits {

// numericValue takes over the value of the typed rule that matched rather
// than copying a possibly large matrix. Building a fresh variant from it puts
// it at the later of the two alternatives of its element type, whatever the
// node held before.
template <typename T>
struct transform_attribute<TK::il::ast::ValueNode, TK::il::ast::TypedValue<T>, qi::domain> {
    using type = TK::il::ast::TypedValue<T>;

    static type pre(TK::il::ast::ValueNode&) { return type(); }
    static void post(TK::il::ast::ValueNode& node, type& value)
    {
        node.value = TK::il::ast::ValueNode::Value(std::move(value));
    }
    static void fail(TK::il::ast::ValueNode&) {}
};

} // namespace boost::spirit::traits

namespace TK::il::parser {

namespace detail {

// The type keywords, in the order their rules are tried.
namespace keyword {
inline constexpr char boolean[] = "boolean";
inline constexpr char single[] = "single";
inline constexpr char double_[] = "double";
inline constexpr char int8[] = "int8";
inline constexpr char int16[] = "int16";
inline constexpr char int32[] = "int32";
inline constexpr char int64[] = "int64";
inline constexpr char uint8[] = "uint8";
inline constexpr char uint16[] = "uint16";
inline constexpr char uint32[] = "uint32";
inline constexpr char uint64[] = "uint64";
} // namespace keyword

// A scalar, tried first, or a matrix: rows separated by ";", elements by ",".
template <typename Element>
auto scalarOrMatrix(const Element& element)
{
    return qi::copy(element | ('[' > ((element % ',') % ';') > ']'));
}

// A type keyword, which needs nothing after it, then its value.
template <typename Element>
auto typedValue(const char* word, const Element& element)
{
    return qi::copy(qi::lit(word) > scalarOrMatrix(element));
}

// A typed rule's body: its type keyword (none for the untyped rule), then a
// scalar or matrix of Element. It holds only the keyword and puts its parser
// together when it runs, so a rule holds it in place and a grammar, built for
// every value text, makes no copies of it on the heap.
template <typename T, typename Element>
struct TypedBody : qi::primitive_parser<TypedBody<T, Element>> {
    template <typename Context, typename Iterator>
    struct attribute {
        using type = ast::TypedValue<T>;
    };

    explicit TypedBody(const char* keyword) : word(keyword) {}

    template <typename Iterator, typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context& context, const Skipper& skipper, Attribute& attr) const
    {
        return visitParser([&](const auto& parser) { return parser.parse(first, last, context, skipper, attr); });
    }

    template <typename Context>
    boost::spirit::info what(Context& context) const
    {
        return visitParser([&](const auto& parser) { return parser.what(context); });
    }

    template <typename F>
    decltype(auto) visitParser(F&& f) const
    {
        if (word == nullptr)
            return f(boost::spirit::compile<qi::domain>(scalarOrMatrix(Element())));
        return f(boost::spirit::compile<qi::domain>(typedValue(word, Element())));
    }

    enum class Scalar { noKeyword, none, read };

    // The keyword and a scalar only, with no expectation point: where the
    // keyword is there but no scalar follows, the rule would go on to the
    // matrix or fail with a message.
    template <typename Iterator, typename Skipper>
    Scalar parseScalar(Iterator first, const Iterator& last, const Skipper& skipper, T& scalar) const
    {
        boost::spirit::unused_type context;
        if (word != nullptr
            && !boost::spirit::compile<qi::domain>(qi::lit(word)).parse(first, last, context, skipper, qi::unused))
            return Scalar::noKeyword;
        const bool read = boost::spirit::compile<qi::domain>(Element()).parse(first, last, context, skipper, scalar);
        return read ? Scalar::read : Scalar::none;
    }

    using scalar_type = T;
    const char* word;
};

// The bodies of the eleven typed rules and then the untyped one, in the order
// the rules are tried, each with its place in that order.
template <typename F>
void forEachBody(F&& f);

// As an operand of parser expressions.
template <typename T>
using RealElementTerminal = typename boost::proto::terminal<RealElement<T>>::type;

// Every element is read in its own type: a boolean as 1 or 0, and an integer
// outside its type's range fails like a malformed element instead of wrapping
// around.
template <typename F>
void forEachBody(F&& f)
{
    using std::integral_constant;
    f(integral_constant<int, 0>(), TypedBody<std::uint8_t, qi::bool_parser<std::uint8_t>>(keyword::boolean));
    f(integral_constant<int, 1>(), TypedBody<float, RealElementTerminal<float>>(keyword::single));
    f(integral_constant<int, 2>(), TypedBody<double, RealElementTerminal<double>>(keyword::double_));
    f(integral_constant<int, 3>(), TypedBody<std::int8_t, qi::int_parser<std::int8_t>>(keyword::int8));
    f(integral_constant<int, 4>(), TypedBody<std::int16_t, qi::int_parser<std::int16_t>>(keyword::int16));
    f(integral_constant<int, 5>(), TypedBody<std::int32_t, qi::int_parser<std::int32_t>>(keyword::int32));
    f(integral_constant<int, 6>(), TypedBody<std::int64_t, qi::int_parser<std::int64_t>>(keyword::int64));
    f(integral_constant<int, 7>(), TypedBody<std::uint8_t, qi::uint_parser<std::uint8_t>>(keyword::uint8));
    f(integral_constant<int, 8>(), TypedBody<std::uint16_t, qi::uint_parser<std::uint16_t>>(keyword::uint16));
    f(integral_constant<int, 9>(), TypedBody<std::uint32_t, qi::uint_parser<std::uint32_t>>(keyword::uint32));
    f(integral_constant<int, 10>(), TypedBody<std::uint64_t, qi::uint_parser<std::uint64_t>>(keyword::uint64));
    f(integral_constant<int, 11>(), TypedBody<double, RealElementTerminal<double>>(nullptr));
}

// What the grammar's start rule does for a scalar: the first body whose
// keyword is there, or the untyped one, decides.
template <typename Iterator>
bool readScalar(Iterator first, const Iterator& last, ast::ValueNode& node)
{
    const auto skipper = boost::spirit::compile<qi::domain>(boost::spirit::ascii::space);
    Iterator next = first;
    qi::skip_over(next, last, skipper);
    const char lead = next != last ? *next : '\0';
    bool decided = false;
    bool read = false;
    forEachBody([&](auto, const auto& body) {
        if (decided || (body.word != nullptr && body.word[0] != lead))
            return;
        using Body = std::decay_t<decltype(body)>;
        typename Body::scalar_type scalar{};
        const auto found = body.parseScalar(first, last, skipper, scalar);
        if (found == Body::Scalar::noKeyword)
            return;
        decided = true;
        if (found == Body::Scalar::read) {
            node.value = ast::ValueNode::Value(ast::TypedValue<typename Body::scalar_type>(scalar));
            read = true;
        }
    });
    return read;
}

// The eleven typed rules and then the untyped one, each tried from where the
// one before left off, the first that matches giving the value: what their
// alternative does, held as one pointer to the grammar. An alternative of
// twelve rule references is too large for a rule's function to hold in place,
// so every copy made while the start rule and its error handler are set up
// would go to the heap, and a grammar is built for every value text.
// A typed rule whose keyword cannot begin at the next non-blank byte would
// fail there without reading anything or touching the value, so it is passed
// over.
template <typename Grammar>
struct FirstMatchingRule : qi::primitive_parser<FirstMatchingRule<Grammar>> {
    template <typename Context, typename Iterator>
    struct attribute {
        using type = ast::ValueNode;
    };

    explicit FirstMatchingRule(const Grammar* rules) : grammar(rules) {}

    template <typename Iterator, typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context& context, const Skipper& skipper, Attribute& attr) const
    {
        Iterator next = first;
        qi::skip_over(next, last, skipper);
        const char lead = next != last ? *next : '\0';
        bool matched = false;
        forEachRule([&](const auto& rule, const char* word) {
            if (!matched && (word == nullptr || word[0] == lead))
                matched = rule.parse(first, last, context, skipper, attr);
        });
        return matched;
    }

    template <typename Context>
    boost::spirit::info what(Context& context) const
    {
        boost::spirit::info result("alternative");
        std::list<boost::spirit::info> alternatives;
        forEachRule([&](const auto& rule, const char*) { alternatives.push_back(rule.what(context)); });
        result.value = std::move(alternatives);
        return result;
    }

    template <typename F>
    void forEachRule(F&& f) const
    {
        const Grammar& g = *grammar;
        f(g.booleanValue, keyword::boolean);
        f(g.singleValue, keyword::single);
        f(g.doubleValue, keyword::double_);
        f(g.int8Value, keyword::int8);
        f(g.int16Value, keyword::int16);
        f(g.int32Value, keyword::int32);
        f(g.int64Value, keyword::int64);
        f(g.uint8Value, keyword::uint8);
        f(g.uint16Value, keyword::uint16);
        f(g.uint32Value, keyword::uint32);
        f(g.uint64Value, keyword::uint64);
        f(g.untypedValue, nullptr);
    }

    const Grammar* grammar;
};

} // namespace detail

template <typename Iterator>
ValueGrammar<Iterator>::ValueGrammar() : ValueGrammar(std::string("unnamed-rule"))
{
}

template <typename Iterator>
ValueGrammar<Iterator>::ValueGrammar(const std::string& ruleName)
    : ValueGrammar::base_type(numericValue, "unnamed-grammar"), report(ExpectationReport(valueErrorPrefix)),
      numericValue(ruleName), booleanValue(ruleName), singleValue(ruleName), doubleValue(ruleName),
      int8Value(ruleName), int16Value(ruleName), int32Value(ruleName), int64Value(ruleName), uint8Value(ruleName),
      uint16Value(ruleName), uint32Value(ruleName), uint64Value(ruleName), untypedValue(ruleName)
{
    const auto rules = std::tie(booleanValue, singleValue, doubleValue, int8Value, int16Value, int32Value, int64Value,
                                uint8Value, uint16Value, uint32Value, uint64Value, untypedValue);
    detail::forEachBody([&rules](auto index, const auto& body) {
        using Body = std::decay_t<decltype(body)>;
        std::get<decltype(index)::value>(rules) = typename boost::proto::terminal<Body>::type{body};
    });

    // booleanValue | singleValue | doubleValue | int8Value | int16Value | int32Value | int64Value | uint8Value
    // | uint16Value | uint32Value | uint64Value | untypedValue
    using TypedRules = detail::FirstMatchingRule<ValueGrammar>;
    numericValue = typename boost::proto::terminal<TypedRules>::type{TypedRules(this)};

    namespace spirit = boost::spirit;
    qi::on_error<qi::fail>(numericValue, report(spirit::_1, spirit::_2, spirit::_3, spirit::_4));
}

} // namespace TK::il::parser
