#include "command.hpp"

#include "vktk_il/errors.hpp"

#include <boost/core/demangle.hpp>
#include <foundation/core/except/exception.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

namespace vktk_tool {

namespace {

std::map<std::string, Command>& commands()
{
    static std::map<std::string, Command> registry;
    return registry;
}

} // namespace

const std::map<std::string, Command>& registeredCommands()
{
    return commands();
}

bool registerCommand(Command command)
{
    auto name = command.name;
    commands().emplace(std::move(name), std::move(command));
    return true;
}

int usageError(const std::string& message)
{
    std::cerr << "vktk-il: " << message << '\n';
    return exitUsage;
}

namespace {

bool cannotRead(const std::string& what)
{
    std::cerr << "vktk-il: cannot read " << what << '\n';
    return false;
}

} // namespace

bool readInput(const std::string& path, std::string& text)
{
    if (path == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        // std::cin reads through stdio; a read error (standard input is a
        // directory, say) shows only there.
        if (std::ferror(stdin))
            return cannotRead("standard input");
        text = buffer.str();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return cannotRead(path);
    try {
        // The file buffer throws on a read error (a directory, say).
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return cannotRead(path);
    }
    if (in.bad())
        return cannotRead(path);
    return true;
}

namespace {

template <typename Exception>
int report(const Exception& e, const char* type)
{
    std::cerr << "error: " << type << ": " << e.what() << '\n';
    return exitRejected;
}

} // namespace

int runReportingErrors(const std::function<int()>& body)
{
    // Each documented type by name, so that a library wrapper type such as
    // boost::wrapexcept<...> never shows.
    try {
        return body();
    } catch (const boost::bad_optional_access& e) {
        return report(e, "boost::bad_optional_access");
    } catch (const boost::spirit::qi::expectation_failure<std::string::const_iterator>& e) {
        return report(e, "boost::spirit::qi::expectation_failure");
    } catch (const boost::bad_lexical_cast& e) {
        return report(e, "boost::bad_lexical_cast");
    } catch (const std::out_of_range& e) {
        return report(e, "std::out_of_range");
    } catch (const TK::il::NestingTooDeep& e) {
        return report(e, "TK::il::NestingTooDeep");
    } catch (const TK::il::UnresolvedTransitionEnd& e) {
        return report(e, "TK::il::UnresolvedTransitionEnd");
    } catch (const foundation::core::except::Exception& e) {
        return report(e, "foundation::core::except::Exception");
    } catch (const std::exception& e) {
        std::cerr << "error: " << boost::core::demangle(typeid(e).name()) << ": " << e.what() << '\n';
        return exitRejected;
    }
}

} // namespace vktk_tool
