#pragma once

#include "IObserver.h"

#include <memory>
#include <vector>

namespace riq {

// The standard subject: a weak list of observers. Objects that are subjects either derive from
// it or keep one and forward to it (the targets do, to pass themselves as the subject).
class TSubject : public ISubject {
public:
    TSubject() = default;
    ~TSubject() override = default;
    TSubject(const TSubject&) = delete;
    TSubject& operator=(const TSubject&) = delete;

    void Attach(const std::shared_ptr<IObserver>& observer) override;
    void Detach(const IObserver* observer) override;
    int ObserverCount() const override;
    std::shared_ptr<IObserver> GetObserver(int i) const override;
    void Notify(ISubject& subject) override;
    // Notify with this subject itself.
    void Notify();

    // The attached observers that still exist, in attach order.
    std::vector<std::shared_ptr<IObserver>> Observers() const;

private:
    // Observers that no longer exist are forgotten whenever the list is touched.
    void Aufraeumen();

    std::vector<std::weak_ptr<IObserver>> m_observers;
};

} // namespace riq
