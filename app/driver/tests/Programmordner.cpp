/*
 * Sets up a program folder for tests: the constructor copies each named module into it and points
 * the executable path at a "RIQ" there, so modules looking beside the running program find these
 * copies; the destructor clears that path again.
 */
#include "Programmordner.h"

#include "ProgramFolder.h"

#include <stdexcept>

namespace riq::test {

Programmordner::Programmordner(std::initializer_list<std::string> module)
{
    for (const auto& modul : module)
        kopieren(modul);
    setExecutablePathForTesting(pfad() / "RIQ");
}

Programmordner::~Programmordner()
{
    setExecutablePathForTesting({});
}

void Programmordner::kopieren(const std::string& modul)
{
    std::filesystem::path quelle;
    std::string ziel;
    // For example, "test:riq_testmodul_ohne.so=files.so" copies riq_testmodul_ohne.so from the
    // test folder as files.so; without "=", the name is kept.
    if (modul.starts_with("test:")) {
        const std::string rest = modul.substr(5);
        const auto gleich = rest.find('=');
        quelle = std::filesystem::path(RIQ_TEST_DIR) / rest.substr(0, gleich);
        ziel = gleich == std::string::npos ? rest : rest.substr(gleich + 1);
    } else {
        quelle = std::filesystem::path(RIQ_PROGRAM_DIR) / modul;
        ziel = modul;
    }
    // Overwriting lets a test swap a module already copied.
    if (!std::filesystem::copy_file(quelle, pfad() / ziel, std::filesystem::copy_options::overwrite_existing))
        throw std::runtime_error("kann " + quelle.string() + " nicht kopieren");
}

} // namespace riq::test
