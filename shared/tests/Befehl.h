#pragma once

// Runs a shell command line for a test (a probe program beside the modules, riqcli, an
// independent reader) and collects what it prints on standard output.

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace riq::test {

struct BefehlsLauf {
    std::string ausgabe;
    int status = -1; // the exit status, -1 when the command did not run or was killed

    // The output line by line, without the line ends.
    std::vector<std::string> zeilen() const
    {
        std::vector<std::string> liste;
        std::size_t pos = 0;
        while (pos < ausgabe.size()) {
            const std::size_t ende = ausgabe.find('\n', pos);
            liste.push_back(ausgabe.substr(pos, ende - pos));
            pos = ende == std::string::npos ? ausgabe.size() : ende + 1;
        }
        return liste;
    }
};

inline BefehlsLauf befehlAusfuehren(const std::string& befehl)
{
    BefehlsLauf lauf;
    // A probe is this test program run again with a filter of its own: the shard CTest gave the
    // test would otherwise decide which of the probe's cases run, most often none.
    const std::string ohneShard = "unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX GTEST_SHARD_STATUS_FILE; " + befehl;
    FILE* rohr = ::popen(ohneShard.c_str(), "r");
    if (!rohr)
        return lauf;
    char puffer[8192];
    while (const std::size_t n = std::fread(puffer, 1, sizeof puffer, rohr))
        lauf.ausgabe.append(puffer, n);
    const int status = ::pclose(rohr);
    lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lauf;
}

} // namespace riq::test
