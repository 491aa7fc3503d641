#include "TSubject.h"

#include <algorithm>

namespace riq {

void TSubject::Aufraeumen()
{
    std::erase_if(m_observers, [](const std::weak_ptr<IObserver>& w) { return w.expired(); });
}

void TSubject::Attach(const std::shared_ptr<IObserver>& observer)
{
    if (!observer)
        return;
    Aufraeumen();
    for (const auto& w : m_observers)
        if (w.lock() == observer)
            return;
    m_observers.push_back(observer);
}

void TSubject::Detach(const IObserver* observer)
{
    std::erase_if(m_observers, [observer](const std::weak_ptr<IObserver>& w) {
        auto o = w.lock();
        return !o || o.get() == observer;
    });
}

std::vector<std::shared_ptr<IObserver>> TSubject::Observers() const
{
    std::vector<std::shared_ptr<IObserver>> lebende;
    lebende.reserve(m_observers.size());
    for (const auto& w : m_observers)
        if (auto o = w.lock())
            lebende.push_back(std::move(o));
    return lebende;
}

int TSubject::ObserverCount() const
{
    return static_cast<int>(Observers().size());
}

std::shared_ptr<IObserver> TSubject::GetObserver(int i) const
{
    auto lebende = Observers();
    if (i < 0 || i >= static_cast<int>(lebende.size()))
        return nullptr;
    return lebende[static_cast<size_t>(i)];
}

void TSubject::Notify(ISubject& subject)
{
    // A snapshot: an observer may attach or detach others while it is being told, and each
    // one stays alive until its call returns.
    for (const auto& o : Observers())
        if (o->IsActive())
            o->SubjectChanged(subject);
}

void TSubject::Notify()
{
    Notify(*this);
}

} // namespace riq
