/*
 * Keeps the parts of a catalog message and builds its short text from catalog and id alone.
 */
#include <foundation/core/msg/base_msg_id.hpp>

#include <utility>

namespace foundation::core::msg {

BaseMsgID::BaseMsgID(std::string catalog, std::string id, std::vector<std::u16string> arguments)
    : catalog_(std::move(catalog)), id_(std::move(id)), arguments_(std::move(arguments))
{
}

BaseMsgID::~BaseMsgID() = default;

std::unique_ptr<BaseMsgID> BaseMsgID::clone() const
{
    // A subclass that does not override this is copied as a plain BaseMsgID.
    return std::make_unique<BaseMsgID>(*this);
}

std::string BaseMsgID::getText() const
{
    return catalog_ + ":" + id_;
}

} // namespace foundation::core::msg
