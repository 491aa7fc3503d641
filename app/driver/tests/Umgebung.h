#pragma once

#include <cstdlib>
#include <string>

namespace riq::test {

// Sets an environment variable for the stand-in module while it lives.
class Umgebung {
public:
    Umgebung(const char* name, const std::string& wert)
        : m_name(name)
    {
        ::setenv(name, wert.c_str(), 1);
    }
    ~Umgebung() { ::unsetenv(m_name); }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

private:
    const char* m_name;
};

} // namespace riq::test
