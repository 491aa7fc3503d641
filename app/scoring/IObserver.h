#pragma once

#include <functional>
#include <memory>

namespace riq {

class ISubject;

// An observer of a subject (a target, the sheet, the pass, the scanner wrapper, ...). Subjects
// never own their observers: they hold them weakly, so an observer that goes away simply drops
// out of every list it was attached to. Observers therefore live in a std::shared_ptr (a window
// keeps a small shared adapter object for as long as it wants to be told).
class IObserver {
public:
    virtual ~IObserver() = default;
    // Whether the observer wants to be told now; every observer of the program answers true.
    virtual bool IsActive() = 0;
    // The subject has changed.
    virtual void SubjectChanged(ISubject& subject) = 0;
};

// An observer that calls a function on every change: what a page needs to follow a subject.
class TRueckrufBeobachter : public IObserver {
public:
    explicit TRueckrufBeobachter(std::function<void(ISubject&)> rueckruf)
        : m_Rueckruf(std::move(rueckruf))
    {
    }
    bool IsActive() override { return true; }
    void SubjectChanged(ISubject& subject) override { m_Rueckruf(subject); }

private:
    std::function<void(ISubject&)> m_Rueckruf;
};

// The subject side: a list of observers in attach order.
class ISubject {
public:
    virtual ~ISubject() = default;
    // Adds the observer unless this very observer is already attached; null is ignored.
    virtual void Attach(const std::shared_ptr<IObserver>& observer) = 0;
    // Removes the observer if it is attached.
    virtual void Detach(const IObserver* observer) = 0;
    // The number of attached observers that still exist.
    virtual int ObserverCount() const = 0;
    // Observer i of the attached, still existing ones; null for an index out of range.
    virtual std::shared_ptr<IObserver> GetObserver(int i) const = 0;
    // Tells every active observer, in attach order, that `subject` changed.
    virtual void Notify(ISubject& subject) = 0;
};

} // namespace riq
