#include "ast/nodes.hpp"

#include <boost/variant/get.hpp>

#include <iterator>

namespace TK::il::ast {

StateNode::~StateNode()
{
    // A child state that no other handle shares hands its own children over
    // before it goes, so no destructor runs inside another.
    std::vector<Child> pending = std::move(children);
    while (!pending.empty()) {
        Child child = std::move(pending.back());
        pending.pop_back();
        auto* state = boost::get<StateHandle>(&child);
        if (state == nullptr || state->empty() || state->pointer().use_count() != 1)
            continue;
        auto& grandchildren = state->get().children;
        pending.insert(pending.end(), std::make_move_iterator(grandchildren.begin()),
                       std::make_move_iterator(grandchildren.end()));
        grandchildren.clear();
    }
}

bool isFunctionType(const StateNode& state)
{
    switch (state.type) {
    case StateNode::graphfcn:
    case StateNode::corvixfcn:
    case StateNode::truthtablefcn:
        return true;
    default:
        return false;
    }
}

} // namespace TK::il::ast
