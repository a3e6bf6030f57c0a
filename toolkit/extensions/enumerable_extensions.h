#pragma once
// Helpers on lists, as static templates of one struct so that more can join them.

#include <iterator>
#include <utility>

#include "toolkit/extensions/errors.h"
#include "toolkit/random.h"

namespace Corvane::Extensions {

struct EnumerableExtensions {
    EnumerableExtensions() = delete;

    // Removes and returns the first element; an empty list is an ArgumentException.
    template <class List>
    static typename List::value_type PopFront(List& list) {
        if (list.empty()) throw ArgumentException("PopFront of an empty list");
        auto first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }

    // Shuffles in place with the toolkit's shared generator and returns the list: for n from
    // the length down to 2, swaps element n - 1 with a random one of the first n.
    template <class List>
    static List& Shuffle(List& list) {
        for (auto n = static_cast<int>(std::size(list)); n >= 2; --n) {
            int i = Corvane::Random::Range(0, n);
            using std::swap;
            swap(list[i], list[n - 1]);
        }
        return list;
    }
};

}  // namespace Corvane::Extensions
