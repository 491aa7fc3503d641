#include "TLaufkontrolle.h"

#include "Logger.h"

#include <stdexcept>

namespace riq::lp {

void TLaufkontrolle::start(bool ohneZeitlimit, Clock::duration limit)
{
    m_aktiv = !ohneZeitlimit;
    m_deadline = Clock::now() + limit;
    m_sofortPruefen = limit <= Clock::duration::zero();
    m_aufrufe = 0;
}

void TLaufkontrolle::pruefeUhr()
{
    // The question "timeout erreicht -> exception generieren ?" needs a window, which this
    // core never has: the limit always ends the run.
    if (m_aktiv && Clock::now() >= m_deadline)
        throw std::runtime_error("timeout");
}

void TLaufkontrolle::Info(std::string_view text)
{
    if (MainLogger)
        MainLogger->LogMsg(llDebug, text, this);
    if (m_status)
        m_status(text);
}

} // namespace riq::lp
