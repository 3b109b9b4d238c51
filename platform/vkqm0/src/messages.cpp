/*
 * Defines two catalog messages that can copy themselves through the base class, and the single
 * function that turns a message into a thrown exception.
 */
#include <foundation/core/except/exception.hpp>
#include <qm/zero/report_exception.hpp>
#include <qm0/messages.hpp>

namespace qm0::messages {

namespace {

constexpr const char* catalog = "qm0:messages";

} // namespace

UniquenessConstraint::UniquenessConstraint() : BaseMsgID(catalog, "UniquenessConstraint") {}

std::unique_ptr<foundation::core::msg::BaseMsgID> UniquenessConstraint::clone() const
{
    return std::make_unique<UniquenessConstraint>(*this);
}

CannotCreateCrossModelAssociation::CannotCreateCrossModelAssociation()
    : BaseMsgID(catalog, "CannotCreateCrossModelAssociation")
{
}

std::unique_ptr<foundation::core::msg::BaseMsgID> CannotCreateCrossModelAssociation::clone() const
{
    // The copy keeps this concrete class although the caller receives the base type.
    return std::make_unique<CannotCreateCrossModelAssociation>(*this);
}

} // namespace qm0::messages

namespace qm::zero {

void reportException(const foundation::core::msg::BaseMsgID& message)
{
    // Leaves only by throwing, so refuseChild can rely on going no further.
    throw foundation::core::except::Exception(message);
}

} // namespace qm::zero
