#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace riq {

// A module of the main program: a target type with its library and its per-module settings
// in "Scheibe.ini" (one section per module Name).
class TModule {
public:
    // A module without library file has an empty datei (the built-in air-pistol module).
    TModule(std::string name, std::filesystem::path datei);
    virtual ~TModule() = default;
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    const std::string& Name() const { return m_Name; }
    const std::filesystem::path& ModulDatei() const { return m_ModulDatei; }
    // "LP", "LG", "KK" or empty.
    const std::string& Kuerzel() const { return m_Kuerzel; }
    // Targets on one scanned sheet (1 by default).
    int ScheibenProScan() const { return m_ScheibenProScan; }
    void SetScheibenProScan(int n) { m_ScheibenProScan = n; }
    // The scan area handed to the scanner, in centimetres.
    double ScanbereichX() const { return m_ScanbereichX; }
    double ScanbereichY() const { return m_ScanbereichY; }
    void SetScanbereich(double x, double y);

    // Writes "spc" and, for more than one target, "scannbereich_x"/"scannbereich_y" to the
    // module's section of "Scheibe.ini". Throws std::runtime_error when the file cannot be
    // written.
    virtual void Speichern() const;
    // Reads "spc" (default 1) and, for more than one target, the scan area (defaults: the
    // current values; a value that is not a number makes both 8.89). Never throws.
    virtual void Laden();

    // "Scheibe.ini" in the program folder.
    static std::filesystem::path EinstellungsDatei();

protected:
    void SetKuerzel(std::string_view kuerzel) { m_Kuerzel = kuerzel; }

private:
    std::string m_Name;
    std::filesystem::path m_ModulDatei;
    std::string m_Kuerzel;
    int m_ScheibenProScan = 1;
    double m_ScanbereichX = 0;
    double m_ScanbereichY = 0;
};

} // namespace riq
