#pragma once

// Collections of elements: the ordered reference collections behind the
// getters of an element's children, the owned collections that may be
// reordered inside an Operation, and the keyed element map.
//
// This framework never makes proxies (references to elements not loaded
// yet): every element of a collection or map is a real element, so iterating
// yields the elements themselves and nothing is ever resolved on the way.

#include <qm/zero/model.hpp>
#include <qm/zero/report_exception.hpp>
#include <qm0/messages.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm::zero {

// What the owner's generic bookkeeping needs of a collection of any element class.
class ReferenceCollectionBase {
public:
    virtual std::size_t size() const noexcept = 0;
    virtual const ModelElement& elementAt(std::size_t index) const = 0;
    // Removes the elements that the predicate selects; returns how many.
    virtual std::size_t removeIf(const std::function<bool(const ModelElement&)>& predicate) = 0;
    virtual void clear() noexcept = 0;

protected:
    ReferenceCollectionBase() = default;
    ReferenceCollectionBase(const ReferenceCollectionBase&) = default;
    ReferenceCollectionBase& operator=(const ReferenceCollectionBase&) = default;
    ~ReferenceCollectionBase() = default;
};

// An ordered collection of elements of class T. Callers read it; the element
// that holds it appends and removes.
template <class T>
class ReferenceCollection : public ReferenceCollectionBase {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    const_iterator begin() const noexcept { return elements_.begin(); }
    const_iterator end() const noexcept { return elements_.end(); }
    std::size_t size() const noexcept override { return elements_.size(); }
    bool empty() const noexcept { return elements_.empty(); }
    const T& operator[](std::size_t index) const { return elements_.at(index); }
    // The first element, or a null one when the collection is empty.
    T front() const { return elements_.empty() ? T() : elements_.front(); }
    bool contains(const ModelElement& element) const
    {
        return std::find(elements_.begin(), elements_.end(), element) != elements_.end();
    }

    void append(const T& element) { elements_.push_back(element); }
    void append(T&& element) { elements_.push_back(std::move(element)); }
    void reserve(std::size_t count) { elements_.reserve(count); }
    bool remove(const ModelElement& element)
    {
        const auto it = std::find(elements_.begin(), elements_.end(), element);
        if (it == elements_.end())
            return false;
        elements_.erase(it);
        return true;
    }

    const ModelElement& elementAt(std::size_t index) const override { return elements_.at(index); }
    std::size_t removeIf(const std::function<bool(const ModelElement&)>& predicate) override
    {
        const auto it = std::remove_if(elements_.begin(), elements_.end(),
                                       [&](const T& element) { return predicate(element); });
        const auto removed = static_cast<std::size_t>(elements_.end() - it);
        elements_.erase(it, elements_.end());
        return removed;
    }
    void clear() noexcept override { elements_.clear(); }

protected:
    std::vector<T> elements_;
};

// A collection whose order may be changed, but only inside an Operation:
//
//     qm::zero::AbstractOwnedCollection::Operation operation(collection);
//     operation.modifying();
//     std::sort(collection.begin(), collection.end(), less);
//     operation.commit();
//
// An operation may only reorder: commit() throws std::logic_error, and puts
// the old order back, when the elements are no longer the same ones. An
// operation destroyed without commit() puts the old order back too.
class AbstractOwnedCollection {
public:
    class Operation {
    public:
        explicit Operation(AbstractOwnedCollection& collection); // one open operation per collection
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        ~Operation();

        void modifying();
        void commit();

    private:
        friend class AbstractOwnedCollection;

        AbstractOwnedCollection& collection_;
        std::vector<ModelElement> saved_; // the order to put back
        bool modifying_ = false;
        bool committed_ = false;
    };

    // Whether an operation has announced a change and not yet ended.
    bool isModifying() const noexcept { return operation_ != nullptr && operation_->modifying_; }

protected:
    AbstractOwnedCollection() = default;
    AbstractOwnedCollection(const AbstractOwnedCollection&) = delete;
    AbstractOwnedCollection& operator=(const AbstractOwnedCollection&) = delete;
    ~AbstractOwnedCollection() = default;

    void requireModifying() const; // std::logic_error outside a modifying operation

    static constexpr std::size_t smallCollection = 16;

    // The elements' identities, sorted: equal for the same elements in any order.
    template <class It>
    static std::vector<const ModelElement::Impl*> sortedIdentities(It first, It last)
    {
        std::vector<const ModelElement::Impl*> result;
        result.reserve(static_cast<std::size_t>(last - first));
        for (; first != last; ++first)
            result.push_back(first->getImpl());
        std::sort(result.begin(), result.end(), std::less<const ModelElement::Impl*>());
        return result;
    }

private:
    // The open operation keeps the old order, so a collection costs nothing for it.
    virtual void saveOrder(std::vector<ModelElement>& saved) const = 0;
    virtual void restoreOrder(const std::vector<ModelElement>& saved) = 0;
    virtual bool holdsSavedElements(const std::vector<ModelElement>& saved) const = 0;

    const Operation* operation_ = nullptr;
};

template <class T>
class OwnedCollection : public ReferenceCollection<T>, public AbstractOwnedCollection {
public:
    using iterator = typename std::vector<T>::iterator;
    using ReferenceCollection<T>::begin;
    using ReferenceCollection<T>::end;

    // Mutable access, for permuting the elements inside a modifying operation.
    iterator begin()
    {
        requireModifying();
        return this->elements_.begin();
    }
    iterator end()
    {
        requireModifying();
        return this->elements_.end();
    }

private:
    void saveOrder(std::vector<ModelElement>& saved) const override
    {
        saved.assign(this->elements_.begin(), this->elements_.end());
    }
    void restoreOrder(const std::vector<ModelElement>& saved) override
    {
        // The saved handles keep the elements; the capacity stays.
        this->elements_.clear();
        for (const ModelElement& element : saved)
            this->elements_.emplace_back(element);
    }
    bool holdsSavedElements(const std::vector<ModelElement>& saved) const override
    {
        if (this->elements_.size() != saved.size())
            return false;
        // Most collections hold a few elements, which are compared in place.
        if (saved.size() <= smallCollection) {
            return std::is_permutation(this->elements_.begin(), this->elements_.end(), saved.begin(),
                                       [](const auto& a, const auto& b) { return a.getImpl() == b.getImpl(); });
        }
        return sortedIdentities(this->elements_.begin(), this->elements_.end()) ==
               sortedIdentities(saved.begin(), saved.end());
    }
};

// How insert() treats a key that another element holds already.
enum CollisionResolution : int {
    ReportCollision = 0, // report UniquenessConstraint
    ReplaceExisting = 1,
    KeepExisting = 2,
};

// Elements of class V of the owner's model under unique keys of type K, the
// key being computed from the element; iterated in the order of M.
template <class K, class V, class M = std::map<K, V>>
class ElementMapBase {
public:
    using KeyOf = K (*)(const V&);
    using const_iterator = typename M::const_iterator;

    ElementMapBase(const ModelElement::Impl& owner, KeyOf keyOf) noexcept : owner_(owner), keyOf_(keyOf) {}
    ElementMapBase(const ElementMapBase&) = delete;
    ElementMapBase& operator=(const ElementMapBase&) = delete;

    // A null element is ignored and an element already stored under its key is
    // left. An element of another model (or of none) is refused with
    // CannotCreateCrossModelAssociation.
    void insert(const V& element, CollisionResolution resolution)
    {
        if (!element)
            return;
        if (!element.getImpl()->isInModelOf(owner_))
            reportException(qm0::messages::CannotCreateCrossModelAssociation());
        const K key = keyOf_(element);
        const auto it = elements_.lower_bound(key);
        if (it == elements_.end() || elements_.key_comp()(key, it->first)) {
            elements_.emplace_hint(it, key, element);
            return;
        }
        if (it->second == element)
            return;
        switch (resolution) {
        case ReportCollision:
            reportException(qm0::messages::UniquenessConstraint());
        case ReplaceExisting:
            it->second = element;
            return;
        case KeepExisting:
            return;
        }
        throw std::invalid_argument("qm::zero::ElementMapBase::insert: unknown collision resolution");
    }

    // The element under the key, or a null element.
    V operator[](const K& key) const
    {
        const auto it = elements_.find(key);
        return it == elements_.end() ? V() : it->second;
    }

    const_iterator begin() const noexcept { return elements_.begin(); }
    const_iterator end() const noexcept { return elements_.end(); }
    std::size_t size() const noexcept { return elements_.size(); }
    bool empty() const noexcept { return elements_.empty(); }

    // The owner's reference bookkeeping.
    void removeIf(const ReferenceFilter& drop)
    {
        if (drop.dropsAll()) {
            elements_.clear();
            return;
        }
        for (auto it = elements_.begin(); it != elements_.end();) {
            if (drop(*it->second.getImpl()))
                it = elements_.erase(it);
            else
                ++it;
        }
    }

private:
    const ModelElement::Impl& owner_;
    KeyOf keyOf_;
    M elements_;
};

} // namespace qm::zero
