#!/usr/bin/env python3
"""Blade-element / momentum estimate of the kvtwin propeller's thrust and
power coefficients, written out as the C_THRUST and C_POWER tables of
Engines/kvtwin-prop.xml.

Method (textbook blade-element momentum theory, swirl neglected):
  every radial station r of a blade meets the air at the local speed
  W^2 = (V + v)^2 + (omega r)^2, where v is the axial induced velocity;
  the blade-element thrust B 1/2 rho W^2 c Cn dr equals the momentum
  thrust 4 pi r rho (V + v) v F dr (F: Prandtl's tip-loss factor), which
  is solved for v at each station by bisection.  Torque follows from the
  tangential force coefficient.  Everything is worked in units where
  rho = R = omega = 1, so V = J / pi.

Assumed geometry and section data (our own round figures, see
docs/flightgear-aircraft.md):
  six blades, blade from 20 % to 100 % of the radius, chord/radius 0.14
  at the root tapering to 0.08 at the tip (activity factor about 130 per
  blade), twist of a constant-pitch helix for J = 1.6, thin cambered
  section: lift slope 0.9 x 2 pi per radian, zero-lift angle -2 deg,
  Cl max 1.3, profile drag 0.008 + 0.012 Cl^2, flat-plate behaviour past
  the stall.
Run: python3 prop_tables.py  (prints the two tables)
"""
import math

BLADES = 6
ROOT = 0.2
STATIONS = 40
J_DESIGN = 1.6


def chord(x):
    return 0.14 + (0.08 - 0.14) * (x - ROOT) / (1.0 - ROOT)


def twist(x):
    # constant-pitch helix for J_DESIGN, zero at 75 % radius
    return math.atan(J_DESIGN / (math.pi * x)) - math.atan(J_DESIGN / (math.pi * 0.75))


def section(alpha):
    """Lift and drag coefficient of the blade section at alpha (rad)."""
    a0 = math.radians(-2.0)
    slope = 0.9 * 2.0 * math.pi
    cl_lin = slope * (alpha - a0)
    clmax = 1.3
    stall = a0 + clmax / slope
    low = a0 - clmax / slope
    cd_lin = lambda c: 0.008 + 0.012 * c * c
    if low <= alpha <= stall:
        return cl_lin, cd_lin(cl_lin)
    # past the stall: the flat plate, approached from the stall values with
    # a decay over about 10 degrees so that the curves stay continuous
    edge = stall if alpha > stall else low
    cl_edge = clmax if alpha > stall else -clmax
    cl_fp = 1.1 * math.sin(2.0 * alpha)
    cd_fp = 0.02 + 1.8 * math.sin(alpha) ** 2
    w = math.exp(-abs(alpha - edge) / math.radians(10.0))
    cl_fp_edge = 1.1 * math.sin(2.0 * edge)
    cd_fp_edge = 0.02 + 1.8 * math.sin(edge) ** 2
    cl = cl_fp + (cl_edge - cl_fp_edge) * w
    cd = cd_fp + (cd_lin(clmax) - cd_fp_edge) * w
    return cl, max(cd, cd_lin(clmax) * w)


def station(x, v_axial, beta):
    """Thrust and torque per unit radius at station x for an induced velocity v."""
    def forces(v):
        va = v_axial + v
        wt = x
        phi = math.atan2(va, wt)
        w2 = va * va + wt * wt
        cl, cd = section(beta + twist(x) - phi)
        cn = cl * math.cos(phi) - cd * math.sin(phi)
        ct = cl * math.sin(phi) + cd * math.cos(phi)
        c = chord(x)
        dT = BLADES * 0.5 * w2 * c * cn
        dQ = BLADES * 0.5 * w2 * c * ct * x
        sphi = max(abs(math.sin(phi)), 1e-4)
        f = BLADES / 2.0 * (1.0 - x) / (x * sphi)
        F = 2.0 / math.pi * math.acos(min(1.0, math.exp(-f))) if x < 1.0 else 1e-3
        F = max(F, 1e-3)
        mom = 4.0 * math.pi * x * F * (v_axial + v) * v
        return dT - mom, dT, dQ

    lo = -0.49 * v_axial
    hi = 1.0
    grid = [lo + (hi - lo) * i / 200.0 for i in range(201)]
    prev = None
    for v in grid:
        r = forces(v)[0]
        if prev is not None and (r == 0 or (r > 0) != (prev[1] > 0)):
            a, b = prev[0], v
            for _ in range(50):
                m = 0.5 * (a + b)
                if (forces(m)[0] > 0) == (forces(a)[0] > 0):
                    a = m
                else:
                    b = m
            _, dT, dQ = forces(0.5 * (a + b))
            return dT, dQ
        prev = (v, r)
    _, dT, dQ = forces(0.0)
    return dT, dQ


def coefficients(J, beta_deg):
    beta = math.radians(beta_deg)
    v = J / math.pi
    dx = (1.0 - ROOT) / STATIONS
    T = Q = 0.0
    for i in range(STATIONS):
        x = ROOT + (i + 0.5) * dx
        dT, dQ = station(x, v, beta)
        T += dT * dx
        Q += dQ * dx
    n = 1.0 / (2.0 * math.pi)
    D = 2.0
    ct = T / (n * n * D ** 4)
    cp = Q * 1.0 / (n ** 3 * D ** 5)
    return ct, cp


J_ROWS = [round(0.2 * i, 1) for i in range(19)] + [4.0, 5.0]
PITCHES = list(range(0, 91, 5))


def table(name, idx):
    out = ['  <table name="%s" type="internal">' % name, '    <tableData>']
    out.append('        ' + ''.join('%8d' % p for p in PITCHES))
    for J in J_ROWS:
        vals = [coefficients(J, p)[idx] for p in PITCHES]
        out.append('  %5.1f ' % J + ''.join('%8.4f' % v for v in vals))
    out += ['    </tableData>', '  </table>']
    return '\n'.join(out)


if __name__ == '__main__':
    print(table('C_THRUST', 0))
    print(table('C_POWER', 1))
