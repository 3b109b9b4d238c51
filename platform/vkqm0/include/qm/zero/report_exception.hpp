#pragma once

#include <foundation/core/msg/base_msg_id.hpp>

namespace qm::zero {

// Throws foundation::core::except::Exception for the message.
[[noreturn]] void reportException(const foundation::core::msg::BaseMsgID& message);

} // namespace qm::zero
