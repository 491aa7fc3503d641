#pragma once

// The record of the tests' plug-in (plugin/RIQExPruef.cpp), reached through a handle of its own.

#include "PruefDaten.h"
#include "RIQExport.h"
#include "TRIQExporter.h"

#include <vector>

namespace riq::test {

inline TPruefDaten& PruefDaten(const TRIQExporter& exporter)
{
    // The host keeps its libraries for the whole run, so a second handle finds the same copy.
    static std::vector<SharedLibrary> handles;
    handles.push_back(SharedLibrary::open(exporter.Datei()));
    return *static_cast<TPruefDaten*>(handles.back().bind<void* (*)()>("PruefDaten")());
}

} // namespace riq::test
