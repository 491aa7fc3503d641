#pragma once

// What the tests' plug-in (plugin/RIQExPruef.cpp) keeps of its calls, in its own layout.

#include "RIQExport.h"
#include "TRIQExporter.h"

#include <vector>

namespace riq::test {

struct TPruefDaten {
    int32_t Aufrufe = 0;
    int32_t Index = 0;
    int32_t ScheibenOID = 0;
    int32_t SchuetzenOID = 0;
    bool MitScheibe = false;
    bool MitSchuetze = false;
    TRIQExScheibe Scheibe {};
    TRIQExSchuetze Schuetze {};
    TRIQExGetScheibe GetScheibe = nullptr;
    TRIQExGetSchuetze GetSchuetze = nullptr;
};

inline TPruefDaten& PruefDaten(const TRIQExporter& exporter)
{
    // The host keeps its libraries for the whole run, so a second handle finds the same copy.
    static std::vector<SharedLibrary> handles;
    handles.push_back(SharedLibrary::open(exporter.Datei()));
    return *static_cast<TPruefDaten*>(handles.back().bind<void* (*)()>("PruefDaten")());
}

} // namespace riq::test
