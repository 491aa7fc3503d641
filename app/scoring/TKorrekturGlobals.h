#pragma once

#include <filesystem>
#include <memory>

namespace riq {

// The distance corrections in millimetres for air rifle and air pistol, read from section
// "Korrektur" (keys "LG", "LP", default 0) of the program's own ini file when made.
class TKorrekturGlobals {
public:
    // Reads the program's ini file (the executable's path + ".ini"); a missing file or key
    // gives 0. Never throws.
    TKorrekturGlobals();
    // Reads the given ini file instead.
    explicit TKorrekturGlobals(const std::filesystem::path& iniDatei);

    double KorrekturLG() const { return m_KorrekturLG; }
    void SetKorrekturLG(double mm) { m_KorrekturLG = mm; }
    double KorrekturLP() const { return m_KorrekturLP; }
    void SetKorrekturLP(double mm) { m_KorrekturLP = mm; }

private:
    double m_KorrekturLG = 0;
    double m_KorrekturLP = 0;
};

// The one instance, made at program start and freed at exit; null outside that time (the ring
// arithmetic works without it).
extern std::unique_ptr<TKorrekturGlobals> KorrekturGlobals;

} // namespace riq
