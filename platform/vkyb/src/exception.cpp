/*
 * Makes a catalog message throwable. The constructor clones the message and stores its id and
 * text, which the getters then read without asking the message again; the UTF-16 forms are
 * converted from the stored text at each call.
 */
#include <foundation/core/except/exception.hpp>
#include <yb/i18n/ustring.hpp>

namespace foundation::core::except {

std::string get_error_id(const msg::BaseMsgID& message)
{
    return message.getId();
}

IMsgIDException::~IMsgIDException() = default;

Exception::Exception(const msg::BaseMsgID& message)
    : message_(message.clone()), id_(get_error_id(message)), text_(message.getText())
{
}

// Written by hand because the unique_ptr member cannot be copied; each exception owns its own
// clone of the message.
Exception::Exception(const Exception& other)
    : IMsgIDException(other),
      std::exception(other),
      message_(other.message_->clone()),
      id_(other.id_),
      text_(other.text_)
{
}

Exception& Exception::operator=(const Exception& other)
{
    if (this != &other) {
        // The clone is complete before the old message is released, so a clone that throws leaves
        // this exception unchanged.
        message_ = other.message_->clone();
        id_ = other.id_;
        text_ = other.text_;
    }
    return *this;
}

Exception::~Exception() = default;

std::unique_ptr<IMsgIDException> Exception::clone() const
{
    return std::make_unique<Exception>(*this);
}

void Exception::rethrow() const
{
    // Throws a copy typed as Exception; a subclass must override this, and clone, to keep its own
    // type.
    throw *this;
}

const char* Exception::what() const noexcept
{
    // The pointer is valid until this exception is assigned to or destroyed.
    return text_.c_str();
}

void Exception::convert_str(std::u16string& text) const
{
    text = ToUstringImpl();
}

void Exception::convert_str(std::string& text) const
{
    text = text_;
}

std::u16string Exception::ToUstringImpl() const
{
    return yb::i18n::to_ustring(text_);
}

const std::string& Exception::GetID() const
{
    return id_;
}

std::u16string Exception::GetUnicodeMessageTxt() const
{
    return ToUstringImpl();
}

const msg::BaseMsgID& Exception::GetBaseMsgIDObj() const
{
    return *message_;
}

} // namespace foundation::core::except
