#pragma once

// tentative[g]: g's text is kept only when g succeeds; over an alternative,
// tentative[a | b], each branch's text is kept only when that branch
// succeeds, exactly as the alternative alone keeps it. Karma holds such text
// in a buffer and copies it out on success, and a buffer inside a buffer is
// copied again, so text nested n tentative parts deep is copied n times.
// Writing to a TextSink with no Karma buffer open, this directive writes
// straight to the string instead and cuts the string back where the part
// began when it fails. Anywhere else (another sink, or inside a buffer or a
// counting directive, which the cutting would not reach) it leaves the text
// to Karma's own buffering. Included only by the generator's sources.

#include <boost/fusion/include/any.hpp>
#include <boost/mpl/int.hpp>
#include <boost/spirit/home/karma/detail/alternative_function.hpp>
#include <boost/spirit/home/karma/detail/output_iterator.hpp>
#include <boost/spirit/home/karma/domain.hpp>
#include <boost/spirit/home/karma/generator.hpp>
#include <boost/spirit/home/karma/meta_compiler.hpp>
#include <boost/spirit/home/karma/operator/alternative.hpp>
#include <boost/spirit/home/support/handles_container.hpp>
#include <boost/spirit/home/support/has_semantic_action.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/spirit/home/support/terminal.hpp>

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>

namespace TK::il::generator {

// Appends what is written to a string, which the tentative directive reaches
// through Karma's wrapper to cut back.
class TextSink {
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    explicit TextSink(std::string& text) : text_(&text) {}

    TextSink& operator*() { return *this; }
    TextSink& operator++() { return *this; }
    TextSink operator++(int) { return *this; }
    // Karma's buffers hand back wide characters, each holding one char.
    template <typename Char>
    TextSink& operator=(Char c)
    {
        text_->push_back(static_cast<char>(c));
        return *this;
    }

    std::string& text() const { return *text_; }

private:
    std::string* text_;
};

namespace tag {
struct Tentative {
    BOOST_SPIRIT_IS_TAG()
};
} // namespace tag

using TentativeTerminal = boost::proto::terminal<tag::Tentative>::type;
inline const TentativeTerminal tentative = {{}};

template <typename Subject>
struct TentativeDirective : boost::spirit::karma::unary_generator<TentativeDirective<Subject>> {
    using subject_type = Subject;
    using properties =
        boost::mpl::int_<Subject::properties::value | boost::spirit::karma::generator_properties::countingbuffer>;

    template <typename Context, typename Iterator>
    struct attribute : boost::spirit::traits::attribute_of<Subject, Context, Iterator> {};

    explicit TentativeDirective(const Subject& subject) : subject(subject) {}

    template <typename OutputIterator, typename Context, typename Delimiter, typename Attribute>
    bool generate(OutputIterator& sink, Context& context, const Delimiter& delimiter, const Attribute& attribute) const
    {
        if (std::string* text = directText(sink))
            return generateDirect(subject, *text, sink, context, delimiter, attribute);
        return generateBuffered(subject, sink, context, delimiter, attribute);
    }

    template <typename Context>
    boost::spirit::info what(Context& context) const
    {
        return boost::spirit::info("tentative", subject.what(context));
    }

    Subject subject;

private:
    // The string, when text written to `sink` goes straight into it and
    // nothing counts it.
    template <typename OutputIterator>
    static std::string* directText(OutputIterator& sink)
    {
        if constexpr (std::is_same_v<std::decay_t<decltype(sink.base())>, TextSink>) {
            if (sink.has_buffer())
                return nullptr;
            auto* counter = sink.chain_counting(nullptr);
            sink.chain_counting(counter);
            return counter == nullptr ? &sink.base().text() : nullptr;
        } else {
            return nullptr;
        }
    }

    template <typename Generator, typename OutputIterator, typename Context, typename Delimiter, typename Attribute>
    static bool generateDirect(const Generator& generator, std::string& text, OutputIterator& sink, Context& context,
                               const Delimiter& delimiter, const Attribute& attribute)
    {
        const std::size_t start = text.size();
        if (generator.generate(sink, context, delimiter, attribute))
            return true;
        text.resize(start);
        return false;
    }

    // The branches in order, each on the alternative's own terms (a branch
    // whose attribute does not fit is not tried), the text of each one that
    // fails cut away.
    template <typename Elements, typename OutputIterator, typename Context, typename Delimiter, typename Attribute>
    static bool generateDirect(const boost::spirit::karma::alternative<Elements>& alternative, std::string& text,
                               OutputIterator& sink, Context& context, const Delimiter& delimiter,
                               const Attribute& attribute)
    {
        const std::size_t start = text.size();
        return boost::fusion::any(alternative.elements, [&](const auto& branch) {
            using Branch = std::decay_t<decltype(branch)>;
            using Expected = typename boost::spirit::traits::attribute_of<Branch, Context>::type;
            bool failed = false;
            if (boost::spirit::karma::detail::alternative_generate<Branch, Attribute, Expected>::call(
                    branch, sink, context, delimiter, attribute, failed))
                return true;
            text.resize(start);
            return false;
        });
    }

    template <typename Generator, typename OutputIterator, typename Context, typename Delimiter, typename Attribute>
    static bool generateBuffered(const Generator& generator, OutputIterator& sink, Context& context,
                                 const Delimiter& delimiter, const Attribute& attribute)
    {
        boost::spirit::karma::detail::enable_buffering<OutputIterator> buffering(sink);
        bool generated = false;
        {
            boost::spirit::karma::detail::disable_counting<OutputIterator> notCounted(sink);
            generated = generator.generate(sink, context, delimiter, attribute);
        }
        if (generated)
            buffering.buffer_copy();
        return generated;
    }

    // An alternative buffers each branch itself.
    template <typename Elements, typename OutputIterator, typename Context, typename Delimiter, typename Attribute>
    static bool generateBuffered(const boost::spirit::karma::alternative<Elements>& alternative, OutputIterator& sink,
                                 Context& context, const Delimiter& delimiter, const Attribute& attribute)
    {
        return alternative.generate(sink, context, delimiter, attribute);
    }
};

} // namespace TK::il::generator

namespace boost::spirit {

template <>
struct use_directive<karma::domain, TK::il::generator::tag::Tentative> : mpl::true_ {};

namespace karma {
template <typename Subject, typename Modifiers>
struct make_directive<TK::il::generator::tag::Tentative, Subject, Modifiers> {
    using result_type = TK::il::generator::TentativeDirective<Subject>;
    result_type operator()(unused_type, const Subject& subject, unused_type) const { return result_type(subject); }
};
} // namespace karma

namespace traits {
template <typename Subject>
struct has_semantic_action<TK::il::generator::TentativeDirective<Subject>> : unary_has_semantic_action<Subject> {};

template <typename Subject, typename Attribute, typename Context, typename Iterator>
struct handles_container<TK::il::generator::TentativeDirective<Subject>, Attribute, Context, Iterator>
    : unary_handles_container<Subject, Attribute, Context, Iterator> {};
} // namespace traits

} // namespace boost::spirit
