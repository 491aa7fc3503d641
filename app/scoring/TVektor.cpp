#include "TVektor.h"

#include <cmath>

namespace riq {

TVektor Vektor(double x, double y)
{
    return TVektor { x, y };
}

TVektor Differenz(const TVektor& a, const TVektor& b)
{
    return TVektor { a.X - b.X, a.Y - b.Y };
}

TVektor Skaliert(const TVektor& v, double f)
{
    return TVektor { v.X * f, v.Y * f };
}

double Laenge(const TVektor& v)
{
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}

double Abstand(const TVektor& a, const TVektor& b)
{
    return Laenge(Differenz(a, b));
}

} // namespace riq
