#pragma once

#include <foundation/core/msg/base_msg_id.hpp>

#include <memory>

namespace qm0::messages {

// The framework's messages: catalog "qm0:messages", no arguments, the class
// name as message id.

// Another element already holds the key in a collection that keeps keys unique.
class UniquenessConstraint : public foundation::core::msg::BaseMsgID {
public:
    UniquenessConstraint();
    std::unique_ptr<foundation::core::msg::BaseMsgID> clone() const override;
};

// An element would be associated with an element of another model.
class CannotCreateCrossModelAssociation : public foundation::core::msg::BaseMsgID {
public:
    CannotCreateCrossModelAssociation();
    std::unique_ptr<foundation::core::msg::BaseMsgID> clone() const override;
};

} // namespace qm0::messages
