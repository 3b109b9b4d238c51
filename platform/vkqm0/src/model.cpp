#include "model_impl.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace qm::zero {

Model::Model(Impl* impl) noexcept : impl_(impl)
{
    if (impl_ != nullptr)
        impl_->addRef();
}

Model Model::create()
{
    return Model(new Impl);
}

Model::Model(const Model& other) noexcept : Model(other.impl_) {}

Model::Model(Model&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}

Model& Model::operator=(const Model& other) noexcept
{
    Model copy(other);
    std::swap(impl_, copy.impl_);
    return *this;
}

Model& Model::operator=(Model&& other) noexcept
{
    Model taken(std::move(other));
    std::swap(impl_, taken.impl_);
    return *this;
}

Model::~Model()
{
    if (impl_ != nullptr)
        impl_->removeRef();
}

std::size_t Model::getElementCount() const noexcept
{
    return impl_ == nullptr ? 0 : impl_->elements.size();
}

bool Model::contains(const ModelElement& element) const noexcept
{
    return impl_ != nullptr && element && element.getModel() == *this;
}

Transaction::Transaction(const Model& model) : model_(model)
{
    if (!model_)
        throw std::invalid_argument("qm::zero::Transaction: null model");
    mark_ = model_.getImpl()->mark();
}

Transaction::~Transaction()
{
    if (!committed_)
        model_.getImpl()->rollbackTo(mark_);
}

void Model::Impl::add(ModelElement::Impl& element)
{
    elements.push_back(ModelElement(&element));
    element.model_ = this;
    element.serial_ = nextSerial++;
}

ModelElement Model::Impl::find(std::uint64_t serial) const noexcept
{
    // The elements are in creation order, so their serials increase; the
    // element asked for is most often the last one made.
    if (!elements.empty() && elements.back().getImpl()->serial_ == serial)
        return elements.back();
    const auto it = std::lower_bound(elements.begin(), elements.end(), serial,
                                     [](const ModelElement& e, std::uint64_t s) { return e.getImpl()->serial_ < s; });
    return it != elements.end() && it->getImpl()->serial_ == serial ? *it : ModelElement();
}

void Model::Impl::detach(std::vector<ModelElement>& leaving) noexcept
{
    for (auto& element : leaving)
        element.getImpl()->model_ = nullptr;
    // Each leaving element lets go of all it references, which also ends its
    // ownership of children; the handles in `leaving` keep them all alive
    // until then.
    for (auto& element : leaving)
        element.getImpl()->forgetReferences(ReferenceFilter::all());
}

void Model::Impl::rollbackTo(std::uint64_t mark) noexcept
{
    const auto first = std::find_if(elements.begin(), elements.end(),
                                    [mark](const ModelElement& e) { return e.getImpl()->serial_ >= mark; });
    if (first == elements.end())
        return;
    std::vector<ModelElement> leaving(std::make_move_iterator(first), std::make_move_iterator(elements.end()));
    elements.erase(first, elements.end());
    detach(leaving);
    const ReferenceFilter detached([](const ModelElement::Impl& e) { return !e.isAttached(); });
    for (auto& element : elements)
        element.getImpl()->forgetReferences(detached);
}

Model::Impl::~Impl()
{
    // As detach(elements), in one pass: nothing looks at another element's
    // model while the references go, and an element that nothing else holds
    // goes at once, while it is still in the cache.
    for (auto& element : elements) {
        element.getImpl()->model_ = nullptr;
        element.getImpl()->forgetReferences(ReferenceFilter::all());
        element = ModelElement();
    }
    arena.leave();
}

} // namespace qm::zero
