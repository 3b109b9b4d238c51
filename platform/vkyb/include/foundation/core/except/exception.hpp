#pragma once

#include <foundation/core/msg/base_msg_id.hpp>

#include <exception>
#include <memory>
#include <string>

namespace foundation::core::except {

// The error id an exception for the message carries: the message's id.
std::string get_error_id(const msg::BaseMsgID& message);

// An exception that carries a catalog message.
class IMsgIDException {
public:
    virtual std::unique_ptr<IMsgIDException> clone() const = 0;
    [[noreturn]] virtual void rethrow() const = 0;
    virtual ~IMsgIDException();
    virtual const char* what() const noexcept = 0;
    virtual void convert_str(std::u16string& text) const = 0;
    virtual void convert_str(std::string& text) const = 0;
    virtual std::u16string ToUstringImpl() const = 0;
    virtual const std::string& GetID() const = 0;
    virtual std::u16string GetUnicodeMessageTxt() const = 0;
    virtual const msg::BaseMsgID& GetBaseMsgIDObj() const = 0;

protected:
    IMsgIDException() = default;
    IMsgIDException(const IMsgIDException&) = default;
    IMsgIDException& operator=(const IMsgIDException&) = default;
};

// Holds a copy of its message and the message's error id; what() is the
// message's text.
class Exception : public IMsgIDException, public std::exception {
public:
    explicit Exception(const msg::BaseMsgID& message);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;

    std::unique_ptr<IMsgIDException> clone() const override;
    [[noreturn]] void rethrow() const override;
    const char* what() const noexcept override;
    void convert_str(std::u16string& text) const override;
    void convert_str(std::string& text) const override;
    std::u16string ToUstringImpl() const override;
    const std::string& GetID() const override;
    std::u16string GetUnicodeMessageTxt() const override;
    const msg::BaseMsgID& GetBaseMsgIDObj() const override;

private:
    std::unique_ptr<msg::BaseMsgID> message_;
    std::string id_;
    std::string text_;
};

} // namespace foundation::core::except
