/*
 * Guards reordering with a snapshot. An operation registers itself with its collection,
 * modifying() saves the order and so opens mutable access, and commit() or the destructor closes
 * it again.
 */
#include <qm/zero/collections.hpp>

namespace qm::zero {

AbstractOwnedCollection::Operation::Operation(AbstractOwnedCollection& collection) : collection_(collection)
{
    if (collection_.operation_ != nullptr)
        throw std::logic_error("qm::zero: the collection has an open operation already");
    collection_.operation_ = this;
}

AbstractOwnedCollection::Operation::~Operation()
{
    if (modifying_ && !committed_)
        collection_.restoreOrder(saved_);
    collection_.operation_ = nullptr;
}

void AbstractOwnedCollection::Operation::modifying()
{
    if (committed_)
        throw std::logic_error("qm::zero: the operation has been committed");
    if (!modifying_) {
        // Saved before the flag is set: if the copy throws, the destructor must not restore from
        // an incomplete snapshot. Repeated calls keep the first snapshot.
        collection_.saveOrder(saved_);
        modifying_ = true;
    }
}

void AbstractOwnedCollection::Operation::commit()
{
    if (committed_)
        return;
    if (modifying_ && !collection_.holdsSavedElements(saved_)) {
        collection_.restoreOrder(saved_);
        // The order is back already, so the destructor has nothing left to undo, and modifying()
        // may start afresh.
        modifying_ = false;
        throw std::logic_error("qm::zero: an operation may only reorder the collection's elements");
    }
    committed_ = true;
    modifying_ = false;
}

void AbstractOwnedCollection::requireModifying() const
{
    if (!isModifying())
        throw std::logic_error("qm::zero: the collection changes only inside a modifying operation");
}

} // namespace qm::zero
