#pragma once

// The grammar of the chart text. Only the parser's own sources include this;
// the rules are defined in chart_grammar_def.hpp and instantiated once, in
// chart_grammar.cpp, for TextIterator.

#include "ast/keywords.hpp"
#include "ast/nodes.hpp"
#include "parser/diagnostics.hpp"
#include "parser/skipper.hpp"
#include "vktk_il/errors.hpp"

#include <boost/fusion/include/at_c.hpp>
#include <boost/phoenix/function/function.hpp>
#include <boost/spirit/home/qi/nonterminal/grammar.hpp>
#include <boost/spirit/home/qi/char/char.hpp>
#include <boost/spirit/home/qi/char/char_parser.hpp>
#include <boost/spirit/home/support/char_encoding/standard.hpp>
#include <boost/spirit/home/qi/nonterminal/rule.hpp>
#include <boost/spirit/home/qi/parser.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>
#include <boost/spirit/home/qi/skip_over.hpp>
#include <boost/throw_exception.hpp>
#include <boost/spirit/home/support/attributes.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/spirit/home/support/nonterminal/locals.hpp>
#include <boost/spirit/home/support/unused.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace TK::il::parser {

// Line and column (from 1, columns in bytes) of `where` in the text that
// begins at `origin`. CR LF, CR and LF each end a line.
template <typename Iterator>
std::pair<std::size_t, std::size_t> lineAndColumn(Iterator origin, Iterator where)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (Iterator it = origin; it != where; ++it) {
        if (*it == '\n' || (*it == '\r' && (std::next(it) == where || *std::next(it) != '\n'))) {
            ++line;
            column = 1;
        } else if (*it != '\r') {
            ++column;
        }
    }
    return {line, column};
}

// How deep the state rule has recursed: the number of states being parsed
// whose names have matched.
template <typename Iterator>
struct StateNesting {
    std::size_t depth = 0;
    // Where the text begins, for the position a NestingTooDeep reports.
    Iterator origin{};
    bool hasOrigin = false;
};

// A local of each invocation of the state rule. Qi destroys it whenever the
// invocation ends (success, failure or an exception passing through), which
// brings the depth back down if this state had counted.
template <typename Iterator>
class NestingFrame {
public:
    NestingFrame() = default;
    NestingFrame(const NestingFrame&) = delete;
    NestingFrame& operator=(const NestingFrame&) = delete;
    ~NestingFrame()
    {
        if (counted_)
            --nesting_->depth;
    }

    void enter(StateNesting<Iterator>& nesting, Iterator entry)
    {
        nesting_ = &nesting;
        entry_ = entry;
        if (!nesting.hasOrigin) {
            nesting.origin = entry;
            nesting.hasOrigin = true;
        }
    }

    // The state's name has matched: it is one level deeper.
    template <typename Skipper>
    void count(Iterator last, const Skipper& skipper)
    {
        counted_ = true;
        if (++nesting_->depth <= maxStateNesting)
            return;
        // The state begins at its first token; skipping again from where the
        // rule was entered finds it (that stretch has been skipped once already).
        Iterator begin = entry_;
        boost::spirit::qi::skip_over(begin, last, skipper);
        const auto [line, column] = lineAndColumn(nesting_->origin, begin);
        throw NestingTooDeep(line, column);
    }

private:
    StateNesting<Iterator>* nesting_ = nullptr;
    Iterator entry_{};
    bool counted_ = false;
};

// Zero-width parsers that drive the NestingFrame of the state rule they stand
// in: StateEntry first of all, StateNamed right after the name. Neither skips
// nor fails.
template <typename Iterator>
struct StateEntry : boost::spirit::qi::primitive_parser<StateEntry<Iterator>> {
    template <typename Context, typename It>
    struct attribute {
        using type = boost::spirit::unused_type;
    };

    explicit StateEntry(StateNesting<Iterator>& nesting) : nesting(&nesting) {}

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator&, Context& context, const Skipper&, Attribute&) const
    {
        boost::fusion::at_c<0>(context.locals).enter(*nesting, first);
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("state-entry");
    }

    StateNesting<Iterator>* nesting;
};

template <typename Iterator>
struct StateNamed : boost::spirit::qi::primitive_parser<StateNamed<Iterator>> {
    template <typename Context, typename It>
    struct attribute {
        using type = boost::spirit::unused_type;
    };

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator&, const Iterator& last, Context& context, const Skipper& skipper, Attribute&) const
    {
        boost::fusion::at_c<0>(context.locals).count(last, skipper);
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("state-named");
    }
};

// Memory for the nodes the chart reader makes: blocks cut into pieces of the
// few sizes that nodes have, and pieces given back are reused. The grammar and
// every node made from the pool (through its allocator) hold a reference; the
// blocks go with the last of them, so a tree may outlive its reader.
class NodePool {
public:
    static NodePool* create() { return new NodePool; }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void retain() noexcept { ++refs_; }
    void release() noexcept
    {
        if (--refs_ == 0)
            delete this;
    }

    // Pieces are multiples of this, and aligned to it.
    static constexpr std::size_t granule = 8;

    void* allocate(std::size_t bytes)
    {
        const std::size_t slot = slotOf(bytes);
        if (slot >= slotCount)
            return ::operator new(bytes);
        if (Piece* piece = free_[slot]) {
            free_[slot] = piece->next;
            return piece;
        }
        const std::size_t size = slot * granule;
        if (static_cast<std::size_t>(end_ - next_) < size)
            grow();
        void* piece = next_;
        next_ += size;
        return piece;
    }

    void deallocate(void* p, std::size_t bytes) noexcept
    {
        const std::size_t slot = slotOf(bytes);
        if (slot >= slotCount) {
            ::operator delete(p);
            return;
        }
        auto* piece = static_cast<Piece*>(p);
        piece->next = free_[slot];
        free_[slot] = piece;
    }

private:
    struct Piece {
        Piece* next;
    };
    static constexpr std::size_t slotCount = 256 / granule + 1;
    static constexpr std::size_t blockSize = 64 * 1024 - 64;

    NodePool() = default;
    ~NodePool()
    {
        for (char* block : blocks_)
            ::operator delete(block);
    }

    // A piece has room for the link that keeps it while it is free.
    static std::size_t slotOf(std::size_t bytes) noexcept
    {
        return bytes <= sizeof(Piece) ? 1 : (bytes + granule - 1) / granule;
    }

    void grow()
    {
        blocks_.reserve(blocks_.size() + 1);
        char* block = static_cast<char*>(::operator new(blockSize));
        blocks_.push_back(block);
        next_ = block;
        end_ = block + blockSize;
    }

    std::vector<char*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    Piece* free_[slotCount] = {};
    std::size_t refs_ = 1;
};

// Hands out a NodePool's memory; every copy holds a reference to the pool.
template <typename T>
class NodeAllocator {
public:
    using value_type = T;

    explicit NodeAllocator(NodePool& pool) noexcept : pool_(&pool) { pool_->retain(); }
    NodeAllocator(const NodeAllocator& other) noexcept : pool_(other.pool_) { pool_->retain(); }
    template <typename U>
    NodeAllocator(const NodeAllocator<U>& other) noexcept : pool_(other.pool())
    {
        pool_->retain();
    }
    NodeAllocator& operator=(const NodeAllocator& other) noexcept
    {
        other.pool_->retain();
        pool_->release();
        pool_ = other.pool_;
        return *this;
    }
    ~NodeAllocator() { pool_->release(); }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= NodePool::granule, "a pool piece is not aligned enough");
        return static_cast<T*>(pool_->allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { pool_->deallocate(p, n * sizeof(T)); }

    NodePool* pool() const noexcept { return pool_; }

    template <typename U>
    bool operator==(const NodeAllocator<U>& other) const noexcept
    {
        return pool_ == other.pool();
    }
    template <typename U>
    bool operator!=(const NodeAllocator<U>& other) const noexcept
    {
        return pool_ != other.pool();
    }

private:
    NodePool* pool_;
};

// Zero width: makes the node of the enclosing rule's handle, from the pool,
// where the rule's first field would otherwise make it. Never fails.
template <typename Iterator>
struct MakeNode : boost::spirit::qi::primitive_parser<MakeNode<Iterator>> {
    template <typename Context, typename It>
    struct attribute {
        using type = boost::spirit::unused_type;
    };

    explicit MakeNode(NodePool& pool) : pool(&pool) {}

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator&, const Iterator&, Context& context, const Skipper&, Attribute&) const
    {
        auto& handle = boost::fusion::at_c<0>(context.attributes);
        using Node = typename std::remove_reference_t<decltype(handle)>::element_type;
        handle.get(NodeAllocator<Node>(*pool));
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("make-node");
    }

    NodePool* pool;
};

// The body of `children`: one or more children, each the first of the rules
// symbolScope, junctions, transitions, properties and state that matches
// where the white space before the child ends. A child's attribute is moved
// into the list rather than copied through the variant.
template <typename Iterator, typename Grammar>
struct ChildList : boost::spirit::qi::primitive_parser<ChildList<Iterator, Grammar>> {
    template <typename Context, typename It>
    struct attribute {
        using type = std::vector<ast::Child>;
    };

    explicit ChildList(const Grammar& grammar) : grammar(&grammar) {}

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context& context, const Skipper& skipper,
               Attribute& children) const
    {
        bool any = false;
        for (;;) {
            Iterator it = first;
            boost::spirit::qi::skip_over(it, last, skipper);
            if (!(child<ast::SymbolScopeHandle>(grammar->symbolScope, it, last, context, skipper, children) ||
                  child<ast::JunctionList>(grammar->junctions, it, last, context, skipper, children) ||
                  child<ast::TransitionList>(grammar->transitions, it, last, context, skipper, children) ||
                  child<ast::PropertyList>(grammar->properties, it, last, context, skipper, children) ||
                  child<ast::StateHandle>(grammar->state, it, last, context, skipper, children)))
                return any;
            first = it;
            any = true;
        }
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("child-list");
    }

    template <typename Child, typename Rule, typename Context, typename Skipper>
    static bool child(const Rule& rule, Iterator& first, const Iterator& last, Context& context, const Skipper& skipper,
                      std::vector<ast::Child>& children)
    {
        Child attr;
        if (!rule.parse(first, last, context, skipper, attr))
            return false;
        children.emplace_back(std::move(attr));
        return true;
    }

    const Grammar* grammar;
};

// One byte of a class, looked up in the grammar's table. `name` is what a
// diagnostic shows for it, as for Spirit's own class parsers.
template <typename Iterator>
struct ClassChar : boost::spirit::qi::char_parser<ClassChar<Iterator>, char> {
    ClassChar(const CharClasses& classes, CharClasses::Class c, const char* name)
        : classes(&classes), c(c), name(name)
    {
    }

    template <typename Char, typename Context>
    bool test(Char ch, Context&) const
    {
        return classes->is(c, ch);
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info(name);
    }

    const CharClasses* classes;
    CharClasses::Class c;
    const char* name;
};

// A run of bytes matched in one call and handed to the attribute at once
// rather than byte by byte: an identifier (a letter or "_", then letters,
// digits and "_"), or the bare form of a value (an optional "-", then at least
// one letter, digit, "_" or "."). Neither fails after consuming anything.
template <typename Iterator>
struct WordText : boost::spirit::qi::primitive_parser<WordText<Iterator>> {
    enum Kind { identifier, bareValue };

    template <typename Context, typename It>
    struct attribute {
        using type = std::string;
    };

    WordText(const CharClasses& classes, Kind kind) : classes(&classes), kind(kind) {}

    // Where the word that begins at `it` ends; `it` itself when none does.
    Iterator scan(Iterator it, const Iterator& last) const
    {
        const Iterator begin = it;
        CharClasses::Class byte = CharClasses::valueByte;
        if (kind == identifier) {
            if (it == last || !classes->is(CharClasses::identifierStart, *it))
                return begin;
            ++it;
            byte = CharClasses::identifierByte;
        } else {
            if (it != last && *it == '-')
                ++it;
            if (it == last || !classes->is(byte, *it))
                return begin;
        }
        while (it != last && classes->is(byte, *it))
            ++it;
        return it;
    }

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context&, const Skipper& skipper, Attribute& attr) const
    {
        boost::spirit::qi::skip_over(first, last, skipper);
        const Iterator end = scan(first, last);
        if (end == first)
            return false;
        append(first, end, attr);
        first = end;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info(kind == identifier ? "identifier-text" : "value-text");
    }

    static void append(Iterator first, Iterator last, std::string& attr) { attr.append(first, last); }
    static void append(Iterator, Iterator, boost::spirit::unused_type) {}

    const CharClasses* classes;
    Kind kind;
};

// The body of `qualifiedName`: identifiers joined by "." with nothing
// between; a "." that no identifier follows is left where it is. The names go
// into the list at once, which grows once.
template <typename Iterator>
struct DottedName : boost::spirit::qi::primitive_parser<DottedName<Iterator>> {
    template <typename Context, typename It>
    struct attribute {
        using type = std::vector<std::string>;
    };

    explicit DottedName(const WordText<Iterator>& identifier) : identifier(identifier) {}

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context&, const Skipper& skipper, Attribute& attr) const
    {
        boost::spirit::qi::skip_over(first, last, skipper);
        Iterator end = identifier.scan(first, last);
        if (end == first)
            return false;
        std::size_t names = 1;
        while (end != last && *end == '.') {
            const Iterator next = identifier.scan(std::next(end), last);
            if (next == std::next(end))
                break;
            end = next;
            ++names;
        }
        store(first, end, names, attr);
        first = end;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("dotted-name");
    }

    // Identifiers hold no ".", so the dots split the matched text exactly.
    static void store(Iterator first, Iterator last, std::size_t names, std::vector<std::string>& attr)
    {
        attr.reserve(attr.size() + names);
        for (;;) {
            const Iterator dot = std::find(first, last, '.');
            attr.emplace_back(first, dot);
            if (dot == last)
                return;
            first = std::next(dot);
        }
    }
    static void store(Iterator, Iterator, std::size_t, boost::spirit::unused_type) {}

    WordText<Iterator> identifier;
};

// The body of `label`: a double quote, printable bytes of which a backslash
// takes the next one literally, and a double quote. Only a missing opening
// quote fails quietly. After it, a byte after a backslash that is not
// printable and a missing closing quote are expectation failures named and
// placed as the parsers `print` and lit('"') would have them. Runs without a
// backslash go into the text at once.
template <typename Iterator>
struct QuotedText : boost::spirit::qi::primitive_parser<QuotedText<Iterator>> {
    template <typename Context, typename It>
    struct attribute {
        using type = std::string;
    };

    explicit QuotedText(const ClassChar<Iterator>& print) : print(print), quote('"') {}

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context& context, const Skipper& skipper, Attribute& attr) const
    {
        using Failure = boost::spirit::qi::expectation_failure<Iterator>;
        boost::spirit::qi::skip_over(first, last, skipper);
        Iterator it = first;
        if (it == last || *it != '"')
            return false;
        ++it;
        std::string text;
        for (;;) {
            const Iterator run = it;
            while (it != last && *it != '"' && *it != '\\' && print.test(*it, context))
                ++it;
            text.append(run, it);
            if (it == last || *it != '\\')
                break;
            ++it;
            if (it == last || !print.test(*it, context))
                boost::throw_exception(Failure(it, last, print.what(context)));
            text.push_back(*it);
            ++it;
        }
        if (it == last || *it != '"')
            boost::throw_exception(Failure(it, last, quote.what(context)));
        ++it;
        store(text, attr);
        first = it;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("quoted-text");
    }

    static void store(std::string& text, std::string& attr) { attr = std::move(text); }
    static void store(std::string&, boost::spirit::unused_type) {}

    ClassChar<Iterator> print;
    boost::spirit::qi::literal_char<boost::spirit::char_encoding::standard, true, false> quote;
};

// The chart text's syntax. Its `start` rule parses one chart into the handle
// given as attribute and reports a failed expectation on standard error. The
// rules refer to each other and to the tables by reference, so a grammar is
// neither copied nor moved once built. The machine grammar holds one and calls
// `start` once per chart.
template <typename Iterator>
class ChartGrammar : public boost::spirit::qi::grammar<Iterator, ast::ChartHandle(), TokenSkipper<Iterator>> {
public:
    using Skipper = TokenSkipper<Iterator>;
    template <typename Signature>
    using Rule = boost::spirit::qi::rule<Iterator, Signature, Skipper>;
    template <typename Signature>
    using Lexeme = boost::spirit::qi::rule<Iterator, Signature>;

    ChartGrammar();
    ChartGrammar(const ChartGrammar&) = delete;
    ChartGrammar& operator=(const ChartGrammar&) = delete;

    // Where the text begins. NestingTooDeep counts its line and column from
    // here; without it they count from where the first state began.
    void setTextBegin(Iterator first)
    {
        nesting_.origin = first;
        nesting_.hasOrigin = true;
    }

    Rule<ast::ChartHandle()> start;
    boost::spirit::qi::rule<Iterator, ast::StateHandle(), boost::spirit::locals<NestingFrame<Iterator>>, Skipper>
        state;
    Rule<std::vector<ast::Child>()> children;
    Rule<ast::SymbolScopeHandle()> symbolScope;
    Rule<ast::SymbolHandle()> symbol;
    Rule<ast::PropertyList()> properties;
    Rule<ast::PropertyHandle()> property;
    Rule<ast::JunctionList()> junctions;
    Rule<ast::JunctionHandle()> junction;
    Rule<ast::TransitionList()> transitions;
    Rule<ast::TransitionHandle()> transition;
    Rule<ast::PortHandle()> sourcePort;
    Rule<ast::PortHandle()> destinationPort;
    Lexeme<std::vector<std::string>()> qualifiedName;
    Lexeme<std::string()> identifier;
    Lexeme<std::string()> label;
    Lexeme<std::string()> value;

    ast::ScopeTable scopeKeywords;
    ast::SymbolKindTable symbolKinds;
    ast::StateTypeTable stateTypes;
    ast::PortKindTable inPortKinds;
    ast::PortKindTable outPortKinds;

private:
    // The grammar's own reference to its pool.
    struct PoolReference {
        PoolReference() = default;
        PoolReference(const PoolReference&) = delete;
        PoolReference& operator=(const PoolReference&) = delete;
        ~PoolReference() { pool->release(); }
        NodePool* pool = NodePool::create();
    };

    PoolReference pool_;
    CharClasses classes_;
    StateNesting<Iterator> nesting_;
    boost::phoenix::function<ExpectationReport> report_;
};

extern template class ChartGrammar<TextIterator>;

} // namespace TK::il::parser
