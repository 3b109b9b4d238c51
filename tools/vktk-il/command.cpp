/*
 * Keeps the table of commands and the services they share: splitting arguments, reading input, and
 * turning exceptions or lost output into one error line and an exit code. Commands enter the table
 * during static initialisation, before main looks one up. A run then nests: runCheckingOutput is
 * outermost, runCommand sorts the arguments inside it, and the command wraps its own work in
 * runReportingErrors.
 */
#include "command.hpp"

#include "vktk_il/errors.hpp"

#include <boost/core/demangle.hpp>
#include <foundation/core/except/exception.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional/bad_optional_access.hpp>
#include <boost/spirit/home/qi/detail/expectation_failure.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>
#include <streambuf>
#include <typeinfo>
#include <utility>

namespace vktk_tool {

namespace {

// The map is built on the first call, so a registering initialiser finds it ready whatever order
// the source files are initialised in. A namespace-scope map could still be unconstructed at that
// point.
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

// Wraps the function so that both kinds of command run through the same signature. The options
// list stays empty, so anything that looks like an option reaches the function as an operand.
Command::Command(std::string name, std::string usage,
                 std::function<int(const std::vector<std::string>& operands)> run)
    : name(std::move(name)), usage(std::move(usage)),
      run([operandsOnly = std::move(run)](const Arguments& args) { return operandsOnly(args.operands); })
{
}

Command::Command(std::string name, std::string usage, std::vector<std::string> options,
                 std::function<int(const Arguments& args)> run)
    : name(std::move(name)), usage(std::move(usage)), options(std::move(options)), run(std::move(run))
{
}

bool registerCommand(Command command)
{
    // The key is a copy because printUsage still needs the name inside the command. emplace keeps
    // the first entry under a name, and the result is true either way; it only gives the caller's
    // initialiser a value.
    auto name = command.name;
    commands().emplace(std::move(name), std::move(command));
    return true;
}

void printUsage(std::ostream& out, const Command& command)
{
    out << "  vktk-il " << command.name << ' ' << command.usage << '\n';
}

int runCommand(const Command& command, const std::vector<std::string>& args)
{
    Arguments parsed;
    bool help = false;
    bool endOfOptions = false;
    for (const std::string& arg : args) {
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && (arg == "--help" || arg == "-h")) {
            // Only noted here, so help wins over other arguments on either side of it, as long as
            // it stands before `--`.
            help = true;
        } else if (!endOfOptions && parsed.operands.empty() &&
                   std::find(command.options.begin(), command.options.end(), arg) != command.options.end()) {
            // An option must be listed by the command and come before the first operand. Anything
            // else falls through to the operands, where the command's own count check can reject
            // it: `--as-double 5` gives one option and one operand, `5 --as-double` gives two
            // operands.
            parsed.options.insert(arg);
        } else {
            parsed.operands.push_back(arg);
        }
    }
    if (help) {
        std::cout << "usage:\n";
        printUsage(std::cout, command);
        return exitOk;
    }
    return command.run(parsed);
}

int usageError(const std::string& message)
{
    std::cerr << "vktk-il: " << message << '\n';
    return exitUsage;
}

namespace {

// Takes the error as a value, since later calls may overwrite errno. It returns false so that
// readInput can return the call directly.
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
        // A pipe or terminal may deliver less than was asked for, so a short read is not the end;
        // only 0 is. A read interrupted by a signal is tried again.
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

// The bytes are appended to text, so callers pass an empty string. After a failed read it may hold
// the part that arrived before the error.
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
    // The result is held in a local because close may change errno.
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
        // The iterator is part of the exception's type, so this matches only failures from parsers
        // that run over std::string::const_iterator. Others end in the last handler.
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
        // Handlers are tried from top to bottom, so this general one has to stay last. typeid
        // looks through the reference and names the type that was thrown.
        std::cerr << "error: " << boost::core::demangle(typeid(e).name()) << ": " << e.what() << '\n';
        return exitRejected;
    }
}

namespace {

// Stands in front of std::cout's own buffer and keeps the errno of the first
// write or flush that fails. By the time the output is checked, errno has
// been overwritten and stdio has dropped the buffer that it could not write,
// so a later flush succeeds and says nothing.
class FailureRecordingBuffer : public std::streambuf {
public:
    explicit FailureRecordingBuffer(std::streambuf* target) : target_(target) {}

    std::streambuf* target() const { return target_; }
    bool failed() const { return failed_; }
    int reason() const { return reason_; } // 0 where errno told nothing

protected:
    // The class sets up no put area, so single characters arrive here and are passed on at once.
    // An end-of-file argument carries no character and asks only for a flush.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        // Cleared before the call, so that an older errno is not taken for the reason of this
        // failure.
        errno = 0;
        const int_type put = target_->sputc(traits_type::to_char_type(c));
        if (traits_type::eq_int_type(put, traits_type::eof()))
            noteFailure();
        return put;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        errno = 0;
        const std::streamsize written = target_->sputn(s, n);
        // A partial write counts as a failure too, as the rest of the text is lost.
        if (written != n)
            noteFailure();
        return written;
    }

    int sync() override
    {
        errno = 0;
        if (target_->pubsync() == 0)
            return 0;
        noteFailure();
        return -1;
    }

private:
    void noteFailure()
    {
        // Later failures leave the reason alone, even when the first one recorded 0.
        if (!failed_)
            reason_ = errno;
        failed_ = true;
    }

    std::streambuf* target_;
    bool failed_ = false;
    int reason_ = 0;
};

} // namespace

int runCheckingOutput(const std::function<int()>& body)
{
    FailureRecordingBuffer recording(std::cout.rdbuf());
    std::cout.rdbuf(&recording);
    // The destructor puts the old buffer back even when body throws; otherwise std::cout would
    // keep a pointer to a local object that is gone.
    struct Restore {
        FailureRecordingBuffer& recording;
        ~Restore() { std::cout.rdbuf(recording.target()); }
    };
    int status = exitOk;
    bool streamGood = true;
    {
        const Restore restore{recording};
        status = body();
        // Flushed while the recorder is still in place, so that a failure here is recorded as
        // well.
        std::cout.flush();
        // Putting the buffer back clears the stream's state.
        streamGood = static_cast<bool>(std::cout);
    }
    // std::cout writes through stdio; a bad std::cout does not flush it.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushReason = errno;
    // The recorder sees only what goes through std::cout. fflush and ferror cover text that body
    // wrote with C stdio, including a write that failed before this flush.
    if (!recording.failed() && streamGood && flushed && !std::ferror(stdout))
        return status;
    // The recorded errno comes first, then that of the flush. If only ferror reports trouble, both
    // tell nothing and the message says "reason unknown".
    int reason = recording.reason();
    if (reason == 0 && !flushed)
        reason = flushReason;
    std::cerr << "vktk-il: cannot write output: " << (reason != 0 ? std::strerror(reason) : "reason unknown")
              << '\n';
    return exitUsage;
}

} // namespace vktk_tool
