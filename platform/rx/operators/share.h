/*
 * Multicasts one source subscription to many observers through a SubjectCore. The first subscriber
 * connects the source and later ones join the same subject. When the last one leaves, the
 * connection is disposed and the state reset, so the next subscriber connects anew. Members hold
 * the ShareSource weakly and carry a generation number that says which connection their departure
 * counts against.
 */
#pragma once
// share: one subscription to the source for all current subscribers.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/rx/detail/subject_core.h"
#include "platform/rx/observable.h"

namespace platform::rx {

namespace detail {

template <class T>
class ShareSource final : public Source<T>, public std::enable_shared_from_this<ShareSource<T>> {
  public:
    explicit ShareSource(Observable<T> source) : source_(std::move(source)) {}

    Disposable subscribe(ObserverPtr<T> observer) override {
        if (!subject_) subject_ = std::make_shared<SubjectCore<T>>();
        auto subject = subject_;
        ++subscribers_;
        auto member =
            std::make_shared<Member>(std::move(observer), this->weak_from_this(), generation_);
        // Registered before the source is connected, so values emitted while connecting reach the
        // first subscriber too.
        member->setRegistration(subject->subscribe(member));
        if (!connected_) {
            // Set before subscribing the source: a subscriber that joins while it is being
            // connected must not open a second connection.
            connected_ = true;
            Disposable connection = subscribeInner(source_, ObserverPtr<T>(subject));
            if (subject_ == subject)
                connection_ = std::move(connection);
            else  // everyone left (or the source ended) while it was being connected
                connection.dispose();
        }
        return Disposable(std::move(member));
    }

  private:
    // One subscriber: passes the shared values on and counts itself out when it goes.
    class Member final : public Observer<T>, public DisposableState {
      public:
        Member(ObserverPtr<T> downstream, std::weak_ptr<ShareSource> owner,
               std::uint64_t generation)
            : downstream_(std::move(downstream)),
              owner_(std::move(owner)),
              generation_(generation) {}
        void setRegistration(const Disposable& registration) {
            if (disposed_)
                registration.dispose();
            else
                registration_.set(registration);
        }
        void onNext(const T& value) override {
            if (!disposed_) downstream_->onNext(value);
        }
        void onError(std::exception_ptr e) override {
            if (disposed_) return;
            OnExit leaveAfter([this] { dispose(); });
            downstream_->onError(std::move(e));
        }
        void onCompleted() override {
            if (disposed_) return;
            OnExit leaveAfter([this] { dispose(); });
            downstream_->onCompleted();
        }
        void dispose() override {
            if (disposed_) return;
            // Set first, so a dispose that comes back in through registration_ returns early and
            // the member is counted out once.
            disposed_ = true;
            registration_.dispose();
            if (auto owner = owner_.lock()) owner->leave(generation_);
        }
        bool isDisposed() const override { return disposed_; }

      private:
        ObserverPtr<T> downstream_;
        std::weak_ptr<ShareSource> owner_;
        std::uint64_t generation_;  // which connection it joined
        UpstreamLink registration_;
        bool disposed_ = false;
    };

    void leave(std::uint64_t generation) {
        // The generation is tested first, so a member of an earlier connection leaves the current
        // count alone. With two subscribers the first departure gives 1 and returns; the second
        // gives 0 and goes on.
        if (generation != generation_ || --subscribers_ > 0) return;
        // The last one left: stop the source; the next subscriber starts it anew.
        ++generation_;
        subject_.reset();
        connected_ = false;
        // The state is reset before this call, so a subscriber arriving while the source is being
        // stopped starts a new connection with a new subject.
        std::exchange(connection_, Disposable{}).dispose();
    }

    Observable<T> source_;
    std::shared_ptr<SubjectCore<T>> subject_;
    Disposable connection_;
    std::uint64_t generation_ = 0;
    int subscribers_ = 0;
    bool connected_ = false;
};

}  // namespace detail

template <class T>
Observable<T> Observable<T>::share() const {
    // Each call makes its own ShareSource, so two calls on one stream open separate connections.
    return Observable<T>(std::make_shared<detail::ShareSource<T>>(*this));
}

}  // namespace platform::rx
