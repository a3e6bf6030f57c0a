#pragma once
// EtcHelper: sequence helpers (see etc_helper.h). Duplicate and Scan are lazy ranges that
// keep their source by value (pass a view, std::views::all(v) or a span, to keep it by
// reference) and start over at each iteration.

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/helper/etc_helper.h"

namespace Pallix::Helper {

namespace detail {

// Both are common ranges (begin and end of one type), so they also fill containers.
template <std::ranges::forward_range S>
requires std::ranges::common_range<const S>
class DuplicateRange {
  public:
    DuplicateRange(S source, int n) : source_(std::move(source)), n_(n) {}

    class iterator {
      public:
        using value_type = ElementOf<S>;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(std::ranges::iterator_t<const S> it, int n) : it_(std::move(it)), n_(n) {}
        decltype(auto) operator*() const { return *it_; }
        iterator& operator++() {
            if (++k_ == n_) {
                k_ = 0;
                ++it_;
            }
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& o) const { return it_ == o.it_ && k_ == o.k_; }

      private:
        std::ranges::iterator_t<const S> it_{};
        int n_ = 0;
        int k_ = 0;
    };

    // With n = 0 the sequence is empty: it begins at its end.
    iterator begin() const {
        return iterator(n_ == 0 ? std::ranges::end(source_) : std::ranges::begin(source_), n_);
    }
    iterator end() const { return iterator(std::ranges::end(source_), n_); }

  private:
    S source_;
    int n_;
};

template <std::ranges::forward_range S, class F>
class ScanRange {
  public:
    using T = ElementOf<S>;

    ScanRange(S source, F selector) : source_(std::move(source)), selector_(std::move(selector)) {}

    class iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        struct End {};
        iterator(const ScanRange& range, End) : done_(true) { (void)range; }
        explicit iterator(const ScanRange& range)
            : next_(std::ranges::begin(range.source_)),
              end_(std::ranges::end(range.source_)),
              selector_(&range.selector_) {
            // An empty source still yields one element, the default value.
            if (next_ == end_) {
                acc_ = T{};
            } else {
                acc_ = *next_;
                ++next_;
            }
        }
        const T& operator*() const { return acc_; }
        iterator& operator++() {
            if (next_ == end_) {
                done_ = true;
            } else {
                acc_ = (*selector_)(std::as_const(acc_), *next_);
                ++next_;
            }
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& o) const {
            return done_ == o.done_ && (done_ || next_ == o.next_);
        }

      private:
        std::ranges::iterator_t<const S> next_{};
        std::ranges::sentinel_t<const S> end_{};
        const F* selector_ = nullptr;
        T acc_{};
        bool done_ = false;
    };

    iterator begin() const { return iterator(*this); }
    iterator end() const { return iterator(*this, typename iterator::End{}); }

  private:
    S source_;
    F selector_;
};

// DelayForEach's walk over its source: an element is read and taken up only once the
// delayed value of the one before it has been delivered, so a lazy (even endless) source is
// never read ahead.
template <std::ranges::input_range S, class F, class R>
class DelayedWalk : public std::enable_shared_from_this<DelayedWalk<S, F, R>> {
  public:
    DelayedWalk(std::shared_ptr<S> elements, F func, int delayFrame,
                platform::rx::ObserverPtr<R> observer)
        : elements_(std::move(elements)),
          func_(std::move(func)),
          delayFrame_(delayFrame),
          observer_(std::move(observer)) {}

    void start() { takeUp(); }
    void stop() {
        stopped_ = true;
        current_.dispose();
    }

  private:
    void takeUp() {
        // A value that arrives inside its own subscription (no delay) hands the next element
        // to the loop that is running, rather than nesting a call per element.
        if (looping_) {
            again_ = true;
            return;
        }
        looping_ = true;
        do {
            again_ = false;
            step();
        } while (again_ && !stopped_);
        looping_ = false;
    }
    void step() {
        if (stopped_) return;
        std::optional<R> value;
        try {
            if (!it_)
                it_.emplace(std::ranges::begin(*elements_));
            else
                ++*it_;
            if (*it_ == std::ranges::end(*elements_)) return finish(nullptr);
            value.emplace(func_(**it_));
        } catch (...) {
            return finish(std::current_exception());
        }
        auto self = this->shared_from_this();
        current_.set(platform::rx::just(std::move(*value))
                         .delayFrame(delayFrame_)
                         .subscribe(
                             [self](const R& r) {
                                 if (!self->stopped_) self->observer_->onNext(r);
                             },
                             [self](std::exception_ptr e) { self->finish(e); },
                             [self] { self->takeUp(); }));
    }
    void finish(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        auto observer = std::move(observer_);
        if (error)
            observer->onError(error);
        else
            observer->onCompleted();
    }

    std::shared_ptr<S> elements_;
    F func_;
    int delayFrame_;
    platform::rx::ObserverPtr<R> observer_;
    std::optional<std::ranges::iterator_t<S>> it_;  // empty until the first element
    platform::rx::SerialDisposable current_;
    bool stopped_ = false;
    bool looping_ = false;
    bool again_ = false;
};

}  // namespace detail

template <std::ranges::forward_range S>
auto EtcHelper::Duplicate(S source, int n) {
    static_assert(std::ranges::common_range<const S>, "Duplicate: begin and end of one type");
    if (n < 0) throw std::invalid_argument("Duplicate: the count is negative");
    return detail::DuplicateRange<S>(std::move(source), n);
}

template <std::ranges::forward_range S, class F>
auto EtcHelper::Scan(S source, F selector) {
    return detail::ScanRange<S, F>(std::move(source), std::move(selector));
}

template <std::ranges::input_range S, class F>
platform::rx::Observable<std::decay_t<std::invoke_result_t<F&, const detail::ElementOf<S>&>>>
EtcHelper::DelayForEach(S source, F func, int delayFrame) {
    namespace rx = platform::rx;
    using R = std::decay_t<std::invoke_result_t<F&, const detail::ElementOf<S>&>>;
    if (delayFrame < 0) throw std::invalid_argument("DelayForEach: the frame count is negative");
    auto elements = std::make_shared<S>(std::move(source));
    return rx::create<R>([elements, func = std::move(func),
                          delayFrame](rx::ObserverPtr<R> observer) {
        auto walk =
            std::make_shared<detail::DelayedWalk<S, F, R>>(elements, func, delayFrame, observer);
        walk->start();
        return rx::Disposable::create([walk] { walk->stop(); });
    });
}

}  // namespace Pallix::Helper
