#include "command.hpp"

#include "vktk_il/errors.hpp"

#include <boost/core/demangle.hpp>
#include <foundation/core/except/exception.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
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

bool cannotRead(const std::string& what, int error)
{
    std::cerr << "vktk-il: cannot read " << what << ": " << std::strerror(error) << '\n';
    return false;
}

// Appends what fd holds up to its end; 0, or the errno of the failing read.
int readAll(int fd, std::string& text)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0)
            return 0;
        else if (errno != EINTR)
            return errno;
    }
}

} // namespace

bool readInput(const std::string& path, std::string& text)
{
    if (path == "-") {
        const int error = readAll(STDIN_FILENO, text);
        return error == 0 || cannotRead("standard input", error);
    }
    // A directory opens; its read fails with EISDIR.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannotRead(path, errno);
    const int error = readAll(fd, text);
    ::close(fd);
    return error == 0 || cannotRead(path, error);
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
