/*
 * Each message that passes the level threshold is wrapped in one "<LogMsg ...>" line carrying
 * program, level, time, computer and user, and that line goes to every registered drain in order.
 * The raw message is stored before any drain runs. Drains are shared pointers, and registration
 * rejects an object that is already registered.
 */
#include "TLogger.h"

#include "TPrgEnv.h"

#include <algorithm>

namespace riq {

namespace {

// Adds a leading space, the name and the quoted value as is; for example ("Level", "3") appends `
// Level="3"`.
void appendAttribute(std::string& line, std::string_view name, std::string_view value)
{
    line += ' ';
    line += name;
    line += "=\"";
    line += value;
    line += '"';
}

} // namespace

TLogger::TLogger(NowFunction now)
    : m_now(std::move(now))
{
}

TLogger::~TLogger()
{
    // Drops only the logger's share of each drain; a drain also held elsewhere stays alive.
    m_fDrainList.clear();
}

std::string TLogger::FormatLine(int Level, std::string_view Msg) const
{
    // The message goes in unescaped: readers of these files take everything between ">" and
    // "</LogMsg>" as the message.
    std::string line = "<LogMsg";
    appendAttribute(line, "Prog", TPrgEnv::ApplicationName());
    appendAttribute(line, "Level", std::to_string(Level));
    appendAttribute(line, "date", FormatDateTime("dd.mm.yyyy hh:nn ss", nowFrom(m_now)));
    appendAttribute(line, "PC", TPrgEnv::PCName());
    appendAttribute(line, "user", TPrgEnv::WinUser());
    line += '>';
    line += Msg;
    line += "</LogMsg>";
    return line;
}

void TLogger::LogMsg(int Level, std::string_view Msg, const void* Sender)
{
    // Lower numbers are more severe; at threshold 0 only level 0 passes, and level 9 needs a
    // threshold of at least 9.
    if (Level > m_FLogLeverl)
        return;
    // Set before the drains run, so a drain reading RawMsg() through its Logger argument sees this
    // message.
    SetRawMsg(Msg);
    const std::string line = FormatLine(Level, Msg);
    // A copy, so that a drain registering another drain cannot invalidate the loop.
    const auto drains = m_fDrainList;
    for (const auto& drain : drains)
        drain->LogMsg(Level, line, this, Sender);
}

void TLogger::Log(std::string_view Msg)
{
    LogMsg(llEmergency, Msg, nullptr);
}

void TLogger::RegisterDrain(std::shared_ptr<ILoggerDrain> Drain)
{
    // Identity is by pointer, so two distinct drains of the same type are both kept.
    if (!Drain || std::find(m_fDrainList.begin(), m_fDrainList.end(), Drain) != m_fDrainList.end())
        return;
    m_fDrainList.push_back(std::move(Drain));
}

void TLogger::SetLogLeverl(int Level)
{
    m_FLogLeverl = Level;
}

void TLogger::SetRawMsg(std::string_view Msg)
{
    m_FRawMsg = Msg;
}

} // namespace riq
