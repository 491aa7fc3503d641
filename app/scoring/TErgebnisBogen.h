#pragma once

#include "IErgebnisBogen.h"

namespace riq {

// A sheet of n targets of one type with its own centre: what a tool without the evaluation
// driver (riqcli, tests) hands to ErgebnisEinlesen. The driver's type is the first target's.
class TErgebnisBogen : public IErgebnisBogen {
public:
    // n cards of the type (1 LP, 2 LG, 5 KK), each expecting schussProScheibe shots; a strip
    // (mehrereScheiben) drops hits for cards beyond n. Throws EUnbekannterScheibentyp for a
    // type without geometry.
    TErgebnisBogen(int typ, int n, bool mehrereScheiben = false, int schussProScheibe = 10);

    TScheibenListe& Scheiben() override { return m_scheiben; }
    TVektor Zentrum() const override { return m_zentrum; }
    void SetZentrum(const TVektor& zentrum) override { m_zentrum = zentrum; }
    bool ScannerSymmetrisch() const override { return m_symmetrisch; }
    void SetScannerSymmetrisch(bool flag) { m_symmetrisch = flag; }
    bool MehrereScheiben() const override { return m_mehrere; }
    int Scheibentyp() const override;

private:
    TMultiScheibenListe m_scheiben;
    TVektor m_zentrum;
    bool m_symmetrisch = false;
    bool m_mehrere = false;
    int m_typ = 0;
};

} // namespace riq
