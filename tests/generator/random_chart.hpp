/*
 * Writes a text by recursive descent: chart() or machine() starts, and the write functions mirror
 * the grammar, drawing numbers to choose among its forms. Nearly everything goes through token(),
 * which puts random white space or comments in front and appends to the shared text_. The random
 * state and the set of used features carry over from one text to the next, so an object can make
 * many texts and then report what they covered. A text therefore depends on the seed and on the
 * calls made before it.
 */
#pragma once

// Seeded random chart and machine texts that the chart reader accepts, built
// from its grammar: every block kind, every keyword, dotted paths, junction
// references, port labels, quoted values and labels with escapes, and white
// space and comments of every kind between the tokens.

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace generator_test {

class RandomChartText {
public:
    explicit RandomChartText(std::uint32_t seed) : random_(seed) {}

    std::string chart()
    {
        text_.clear();
        writeChart();
        if (chance(10)) {
            // Whatever follows the chart is ignored.
            use("trailing text");
            text_ += " ; trailing { words";
        }
        return text_;
    }

    std::string machine()
    {
        text_.clear();
        token("machine");
        token("{");
        // One to three charts, so the braces are not left empty.
        const int charts = 1 + below(3);
        for (int i = 0; i < charts; ++i)
            writeChart();
        token("}");
        gap();
        return text_;
    }

    // The features the texts made so far have used, by name.
    const std::set<std::string>& used() const { return used_; }

private:
    // Uses a plain remainder because the numbers of mt19937 are fixed by the standard, while those
    // of the standard distributions may differ between libraries. n must be above zero.
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // The result refers into the argument, which must not be empty. Where a temporary list is
    // passed, the word has to be used or copied within the same expression.
    template <typename T>
    const T& pick(const std::vector<T>& from)
    {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    void use(const std::string& feature) { used_.insert(feature); }

    static bool isWordChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // White space and comments; `required` when two words would otherwise run
    // together.
    void gap(bool required = false)
    {
        static const std::vector<std::pair<std::string, std::string>> pieces = {
            {" ", "blank"},
            {"\n  ", "line feed"},
            {"\t", "tab"},
            {"\r\n", "carriage return line feed"},
            {"\r", "carriage return"},
            {"\f\v", "form feed and vertical tab"},
            {"/* c */", "block comment"},
            {"/**/", "empty block comment"},
            {"/* * / ** /* no nesting */", "block comment with stars"},
            {"// line\n", "line comment"},
            {"//\r", "line comment ended by a carriage return"},
            {"// */ not an end\r\n", "line comment with an end marker"},
            // The line comment inside takes the first "*/" with it.
            {"/* a // b */\n*/", "line comment inside a block comment"},
        };
        // A required gap has one or two pieces. Otherwise one call in three adds a single piece
        // and the rest add nothing.
        int count = required ? 1 + below(2) : below(3) == 0 ? 1 : 0;
        for (; count > 0; --count) {
            const auto& [text, feature] = pick(pieces);
            text_ += text;
            use(feature);
        }
    }

    // Appends a token, after white space and comments.
    void token(const std::string& text)
    {
        // The gap is required only when word characters would meet: "box" before "A" needs one,
        // "box" before "{" does not. The text must not be empty, since its first character is
        // read.
        gap(!text_.empty() && isWordChar(text_.back()) && isWordChar(text.front()));
        text_ += text;
    }

    // One of the words, recorded as used.
    void keyword(const std::vector<std::string>& words)
    {
        const std::string& word = pick(words);
        use("keyword " + word);
        token(word);
    }

    // An identifier. Some begin with a keyword: `plain` keeps those out where
    // no keyword stands in front to take the word.
    std::string identifier(bool plain = false)
    {
        static const std::vector<std::string> keywordLike = {
            "boxer", "atomicA", "exclusive", "inputsX", "localsB", "propertiesX", "junctionsY", "transitionsZ",
            "database", "eventful", "chart", "machine", "in", "out", "entry", "default", "junction_in", "_"};
        // Names are compared with the beginning of a word here, so "atomic" also covers
        // "atomicbox" and "data" covers "database".
        static const std::vector<std::string> keywordPrefixes = {
            "atomic", "box", "exclusive", "graphfcn", "corvixfcn", "parallel", "brindorfcn", "brindorstate",
            "truthtablefcn", "inputs", "locals", "outputs", "parameters", "properties", "junctions",
            "transitions", "data", "event", "message"};
        static const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
        static const std::string rest = first + "0123456789";
        // Draws again until a name fits. With plain set, "boxer" is thrown away because a reader
        // looking for an optional type could take "box" from it.
        for (;;) {
            std::string name;
            if (chance(15)) {
                name = pick(keywordLike);
            } else {
                // A letter or underscore first, then zero to six more characters that may be
                // digits, giving names of one to seven characters.
                name += first[static_cast<std::size_t>(below(static_cast<int>(first.size())))];
                for (int n = below(7); n > 0; --n)
                    name += rest[static_cast<std::size_t>(below(static_cast<int>(rest.size())))];
            }
            bool clashes = false;
            for (const auto& prefix : keywordPrefixes)
                clashes = clashes || name.compare(0, prefix.size(), prefix) == 0;
            if (!plain || !clashes)
                return name;
        }
    }

    // Printable text between double quotes, with a backslash before each
    // double quote and backslash, and now and then before another character
    // (which then stands for itself).
    std::string quoted(const std::string& feature)
    {
        // None of these contains a double quote or a backslash, so they can go into the text as
        // they are. Comment marks are included because inside quotes they are ordinary text.
        static const std::vector<std::string> pieces = {
            "a", "go", " ", "[x > 1]", "{y = 2;}", "//", "/*", "*/", ";", ":", "->", "@", "~", "1e-5", "-", "'"};
        std::string text = "\"";
        for (int n = below(6); n > 0; --n) {
            const int what = below(10);
            if (what == 0) {
                text += "\\\"";
                use(feature + " with a double quote");
            } else if (what == 1) {
                text += "\\\\";
                use(feature + " with a backslash");
            } else if (what == 2) {
                text += std::string("\\") + pick(std::vector<std::string>{"n", "t", "x", " ", "/"});
                use(feature + " with another escape");
            } else {
                text += pick(pieces);
            }
        }
        // A size of 1 means that just the opening quote is there, so no piece was drawn.
        use(text.size() == 1 ? feature + " empty" : feature);
        return text + "\"";
    }

    void writeChart()
    {
        token("chart");
        writeState(0);
    }

    void writeState(int depth)
    {
        static const std::vector<std::string> types = {"atomic",   "atomicbox", "box",          "exclusive",
                                                       "graphfcn", "corvixfcn", "parallel",     "brindorfcn",
                                                       "brindorstate", "truthtablefcn"};
        const bool typed = chance(75);
        if (typed)
            keyword(types);
        // Without a type word in front, the name must not begin with a keyword, hence the negated
        // flag.
        token(identifier(!typed));
        // The root has depth 0 and a state at depth 4 takes no body, so states go at most five
        // deep and the recursion ends. Above that, 10 in 100 roots and 40 in 100 inner states end
        // here too.
        if (depth >= 4 || chance(depth == 0 ? 10 : 40)) {
            token(";");
            return;
        }
        token("{");
        for (int n = 1 + below(depth == 0 ? 7 : 4); n > 0; --n)
            writeChild(depth);
        token("}");
    }

    void writeChild(int depth)
    {
        switch (below(5)) {
        case 0:
            writeScope();
            break;
        case 1:
            writeBlock("junctions", [this] { writeJunction(); });
            break;
        case 2:
            writeBlock("transitions", [this] { writeTransition(); });
            break;
        case 3:
            writeBlock("properties", [this] { writeProperty(); });
            break;
        // Covers the one remaining number, so about a fifth of the children are nested states.
        default:
            writeState(depth + 1);
            break;
        }
    }

    template <typename Element>
    void writeBlock(const std::string& keyword, Element element)
    {
        // The parameter hides the keyword() function, so the word is recorded as a block here and
        // appended with token() directly.
        use("block " + keyword);
        token(keyword);
        token("{");
        for (int n = 1 + below(3); n > 0; --n)
            element();
        token("}");
    }

    void writeScope()
    {
        keyword({"inputs", "locals", "outputs", "parameters"});
        token("{");
        for (int n = 1 + below(3); n > 0; --n) {
            const bool kind = chance(70);
            if (kind)
                keyword({"data", "event", "message"});
            // The kind may be left out like a state's type, so the same rule for the name applies.
            token(identifier(!kind));
            writeBody();
        }
        token("}");
    }

    // ";" or a brace body of properties.
    void writeBody()
    {
        if (chance(60)) {
            token(";");
            return;
        }
        token("{");
        for (int n = 1 + below(3); n > 0; --n)
            writeProperty();
        token("}");
    }

    void writeProperty()
    {
        token(identifier());
        token(":");
        if (chance(50)) {
            token(quoted("quoted value"));
        } else {
            // Values that stand without quotes: numbers, also cut short as in "1e" or ".5", and
            // words with a dot or a leading minus.
            static const std::vector<std::string> plain = {"1", "-5", "0.25", "1e", ".5", "x.y", "_a", "true",
                                                           "-x_1"};
            token(pick(plain));
            use("plain value");
        }
        token(";");
    }

    void writeJunction()
    {
        token(identifier());
        writeBody();
    }

    std::string path()
    {
        std::string path = identifier();
        // Three paths in ten get one or two further parts. The path is put together before it
        // reaches token(), so no white space or comment falls around its dots.
        for (int n = chance(30) ? 1 + below(2) : 0; n > 0; --n) {
            path += "." + identifier();
            use("dotted path");
        }
        return path;
    }

    void writePort(const std::vector<std::string>& kinds)
    {
        // Form 0 gives "@J", form 1 gives "A" or "A:out", form 2 gives "A:out" and form 3 gives
        // ":out". The kind can be dropped in form 1 alone, because without a path it is all that
        // marks the port. A label needs a kind before it, as in "A:out:x".
        const int form = below(4);
        if (form == 0) {
            token("@");
            token(path());
            use("junction reference");
            return;
        }
        if (form != 3)
            token(path());
        else
            use("port without a path");
        if (form == 1 && chance(50))
            return;
        token(":");
        keyword(kinds);
        if (chance(40)) {
            token(":");
            token(identifier());
            use("port label");
        }
    }

    void writeTransition()
    {
        // The kinds differ by side: a source takes the four words for leaving, a destination the
        // four after the arrow.
        writePort({"out", "entry", "during", "junction_out"});
        token("->");
        writePort({"in", "exit", "reentry", "junction_in"});
        if (chance(60))
            token(quoted("label"));
        writeBody();
    }

    std::mt19937 random_;
    // Also tells token() whether the last character written was part of a word, so it must end in
    // the previous token when token() is called.
    std::string text_;
    std::set<std::string> used_;
};

} // namespace generator_test
