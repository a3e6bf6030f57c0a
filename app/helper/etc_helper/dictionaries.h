/*
 * Refills a reactive dictionary from a sequence, and turns the add and replace events of one key
 * into a stream of that key's values.
 */
#pragma once
// EtcHelper: reactive dictionary helpers (see etc_helper.h).

#include <utility>

#include "app/helper/etc_helper.h"

namespace Pallix::Helper {

template <class K, class V, std::ranges::input_range S, class KF, class VF>
void EtcHelper::Replace(const platform::rx::ReactiveDictionary<K, V>& source, const S& sequence,
                        KF keySelector, VF valueSelector) {
    // There is no rollback: an add that throws on a repeated key leaves the old entries gone and
    // the earlier new pairs in place.
    source.clear();
    for (const auto& element : sequence)
        source.add(keySelector(element), valueSelector(element));
}

template <class K, class V>
platform::rx::Observable<V> EtcHelper::ObserveValueUpdate(
    const platform::rx::ReadOnlyReactiveDictionary<K, V>& source, std::type_identity_t<K> key) {
    namespace rx = platform::rx;
    // Built at each subscription, so that the value in front is the one stored then.
    return rx::defer([source, key = std::move(key)] {
        auto added =
            source.observeAdd()
                .where([key](const rx::DictionaryAddEvent<K, V>& e) { return e.key == key; })
                .select([](const rx::DictionaryAddEvent<K, V>& e) { return e.value; });
        auto replaced =
            source.observeReplace()
                .where([key](const rx::DictionaryReplaceEvent<K, V>& e) { return e.key == key; })
                .select([](const rx::DictionaryReplaceEvent<K, V>& e) { return e.newValue; });
        auto updates = added.merge(replaced);
        // An absent key puts nothing in front, so the stream stays silent until the key is added.
        if (const V* current = source.find(key)) updates = updates.startWith(*current);
        // Removal is not watched, so a key that is removed and added again with the value last
        // emitted gives nothing new.
        return updates.distinctUntilChanged();
    });
}

}  // namespace Pallix::Helper
