/*
 * Works in three layers. Fields lists the member pointers of each node, DeferredIterator turns a
 * compile-time index into a reference to one of those members, and the specialisations for
 * DeferredTag let Fusion find begin, end, size and elements. Positions and sizes are settled from
 * types alone, and iterators carry just a reference to the handle. Adding a field to a grammar
 * therefore means adding it to the node's list at the matching position.
 */
#pragma once

// Presents each node handle TK::deferred<Node> to Boost.Fusion as a sequence
// of the node's fields, so that Spirit rules can fill or read a node straight
// through its handle. Every element access goes through the handle's get(),
// so the node of an empty handle is created exactly when a rule first reaches
// one of its fields. Only the parser and the generator include this file.

#include "ast/nodes.hpp"

#include <boost/fusion/include/iterator_facade.hpp>
#include <boost/fusion/include/mpl.hpp>
#include <boost/fusion/support/category_of.hpp>
#include <boost/fusion/support/tag_of_fwd.hpp>
#include <boost/mpl/int.hpp>
#include <boost/mpl/bool.hpp>
#include <boost/mpl/minus.hpp>

#include <tuple>
#include <type_traits>

namespace TK::il::ast::adapted {

// The fields of each node that the grammars read and write, in order.
template <typename Node>
struct Fields;

// The order of the arguments is the order in which a rule's attributes are matched to the fields,
// so it must follow the rules and not merely the struct.
#define VKTK_IL_NODE_FIELDS(Node, ...)                                   \
    template <>                                                          \
    struct Fields<Node> {                                                \
        static constexpr auto members = std::make_tuple(__VA_ARGS__);    \
    }

VKTK_IL_NODE_FIELDS(MachineNode, &MachineNode::charts);
VKTK_IL_NODE_FIELDS(ChartNode, &ChartNode::root);
// The back links and the id are left out: linkParents sets the links, and the id comes from the
// node's own initialiser.
VKTK_IL_NODE_FIELDS(StateNode, &StateNode::type, &StateNode::name, &StateNode::children);
VKTK_IL_NODE_FIELDS(SymbolScopeNode, &SymbolScopeNode::scope, &SymbolScopeNode::symbols);
VKTK_IL_NODE_FIELDS(SymbolNode, &SymbolNode::kind, &SymbolNode::name, &SymbolNode::properties);
VKTK_IL_NODE_FIELDS(PropertyNode, &PropertyNode::name, &PropertyNode::value);
VKTK_IL_NODE_FIELDS(JunctionNode, &JunctionNode::name, &JunctionNode::properties);
VKTK_IL_NODE_FIELDS(TransitionNode, &TransitionNode::source, &TransitionNode::destination,
                    &TransitionNode::label, &TransitionNode::properties);
// Matches the port rules: the optional qualified name goes to path, the ":" literal takes no
// field, then come kind and label.
VKTK_IL_NODE_FIELDS(PortNode, &PortNode::path, &PortNode::kind, &PortNode::label);

#undef VKTK_IL_NODE_FIELDS

template <typename Node>
constexpr int fieldCount = static_cast<int>(std::tuple_size_v<std::decay_t<decltype(Fields<Node>::members)>>);

// Finds the type of field N. decay_t drops the const that constexpr puts on the tuple; with it,
// tuple_element_t would give a const member pointer, which the specialisation of Of does not
// match.
template <typename Node, int N>
struct FieldType {
    using Member = std::tuple_element_t<N, std::decay_t<decltype(Fields<Node>::members)>>;
    template <typename M>
    struct Of;
    template <typename T>
    struct Of<T Node::*> {
        using type = T;
    };
    using type = typename Of<Member>::type;
};

template <typename Handle>
using NodeOf = typename std::remove_const_t<Handle>::element_type;

struct DeferredTag;

// A position in a handle's field list. Handle may be const-qualified, and that const is carried
// through to the fields.
template <typename Handle, int N>
struct DeferredIterator
    : boost::fusion::iterator_facade<DeferredIterator<Handle, N>, boost::fusion::random_access_traversal_tag> {
    using Node = NodeOf<Handle>;
    using index = boost::mpl::int_<N>;

    explicit DeferredIterator(Handle& h) : handle(h) {}
    // A reference, so the iterator must not outlive the handle; a copy would fill a node of its
    // own and leave the caller's handle empty.
    Handle& handle;

    template <typename It>
    struct value_of {
        using type = typename FieldType<Node, N>::type;
    };

    // get() returns a mutable node even from a const handle, so the handle's constness is put back
    // on the field type here.
    template <typename It>
    struct deref {
        using Field = typename FieldType<Node, N>::type;
        using type = std::conditional_t<std::is_const_v<Handle>, const Field&, Field&>;
        // This get() is where an empty handle gains its node; building, moving or comparing
        // iterators creates nothing.
        static type call(const It& it) { return it.handle.get().*std::get<N>(Fields<Node>::members); }
    };

    // Step may be negative and nothing checks the range here. For StateNode the end index is 3,
    // and prior turns it into 2, the children field.
    template <typename It, typename Step>
    struct advance {
        using type = DeferredIterator<Handle, N + Step::value>;
        static type call(const It& it) { return type(it.handle); }
    };

    template <typename It>
    struct next : advance<It, boost::mpl::int_<1>> {};

    template <typename It>
    struct prior : advance<It, boost::mpl::int_<-1>> {};

    // Counts from It1 to It2: begin to end of a TransitionNode gives 4 - 0 = 4.
    template <typename It1, typename It2>
    struct distance : boost::mpl::minus<typename It2::index, typename It1::index> {
        using type = typename boost::mpl::minus<typename It2::index, typename It1::index>::type;
        static type call(const It1&, const It2&) { return type(); }
    };

    // Compares the index and the handle type without its const, so a const and a mutable iterator
    // at one index are equal. The handle objects themselves play no part, as the answer is a type.
    template <typename It1, typename It2>
    struct equal_to : boost::mpl::bool_<std::is_same_v<std::remove_const_t<typename It1::handle_type>,
                                                       std::remove_const_t<typename It2::handle_type>> &&
                                        It1::index::value == It2::index::value> {};

    using handle_type = Handle;
};

} // namespace TK::il::ast::adapted

namespace boost::fusion {

namespace traits {
// A partial specialisation for the plain handle does not match a const one, hence the second one
// below. The generator reads through const handles and needs it.
template <typename Node>
struct tag_of<TK::deferred<Node, std::shared_ptr<Node>>> {
    using type = TK::il::ast::adapted::DeferredTag;
};
template <typename Node>
struct tag_of<const TK::deferred<Node, std::shared_ptr<Node>>> {
    using type = TK::il::ast::adapted::DeferredTag;
};
} // namespace traits

namespace extension {

// The primary templates in this namespace belong to Fusion; they are only redeclared so that they
// can be specialised for the tag.
template <typename>
struct is_sequence_impl;
template <>
struct is_sequence_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename>
    struct apply : mpl::true_ {};
};

template <typename>
struct is_view_impl;
// Not being a view makes Fusion's own views hold the handle by reference instead of by value.
template <>
struct is_view_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename>
    struct apply : mpl::false_ {};
};

template <typename>
struct category_of_impl;
// Has to agree with the traversal tag that DeferredIterator gives to iterator_facade.
template <>
struct category_of_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename>
    struct apply {
        using type = random_access_traversal_tag;
    };
};

template <typename>
struct begin_impl;
template <>
struct begin_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename Handle>
    struct apply {
        using type = TK::il::ast::adapted::DeferredIterator<Handle, 0>;
        static type call(Handle& h) { return type(h); }
    };
};

template <typename>
struct end_impl;
template <>
struct end_impl<TK::il::ast::adapted::DeferredTag> {
    // One past the last field, for example index 3 for PortNode; it must not be dereferenced.
    template <typename Handle>
    struct apply {
        using type = TK::il::ast::adapted::DeferredIterator<
            Handle, TK::il::ast::adapted::fieldCount<TK::il::ast::adapted::NodeOf<Handle>>>;
        static type call(Handle& h) { return type(h); }
    };
};

template <typename>
struct size_impl;
template <>
struct size_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename Handle>
    struct apply : mpl::int_<TK::il::ast::adapted::fieldCount<TK::il::ast::adapted::NodeOf<Handle>>> {};
};

template <typename>
struct value_at_impl;
// Gives the plain field type, without the reference or const that at_impl adds.
template <>
struct value_at_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename Handle, typename N>
    struct apply {
        using type = typename TK::il::ast::adapted::FieldType<TK::il::ast::adapted::NodeOf<Handle>, N::value>::type;
    };
};

template <typename>
struct at_impl;
// Goes through the iterator's deref, so element access by index creates nodes and keeps const
// exactly as iteration does.
template <>
struct at_impl<TK::il::ast::adapted::DeferredTag> {
    template <typename Handle, typename N>
    struct apply {
        using Iterator = TK::il::ast::adapted::DeferredIterator<Handle, N::value>;
        using type = typename Iterator::template deref<Iterator>::type;
        static type call(Handle& h) { return Iterator::template deref<Iterator>::call(Iterator(h)); }
    };
};

} // namespace extension
} // namespace boost::fusion

// Spirit also looks at attributes as MPL sequences.
namespace boost::mpl {
template <typename>
struct sequence_tag;
// This tag hands MPL's sequence operations over to the Fusion ones above; const handles again need
// their own specialisation.
template <typename Node>
struct sequence_tag<TK::deferred<Node, std::shared_ptr<Node>>> {
    using type = fusion::fusion_sequence_tag;
};
template <typename Node>
struct sequence_tag<const TK::deferred<Node, std::shared_ptr<Node>>> {
    using type = fusion::fusion_sequence_tag;
};
} // namespace boost::mpl
