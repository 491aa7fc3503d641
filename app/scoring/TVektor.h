#pragma once

namespace riq {

// A plane vector in double precision: positions relative to a target centre in 1/256 inch, and
// screen positions. x to the right, y downwards.
struct TVektor {
    double X = 0;
    double Y = 0;

    friend bool operator==(const TVektor&, const TVektor&) = default;
};

// The vector (x, y).
TVektor Vektor(double x, double y);
// a - b, component by component.
TVektor Differenz(const TVektor& a, const TVektor& b);
// v scaled by f.
TVektor Skaliert(const TVektor& v, double f);
// sqrt(x^2 + y^2).
double Laenge(const TVektor& v);
// The length of a - b.
double Abstand(const TVektor& a, const TVektor& b);

} // namespace riq
