#!/usr/bin/env python3
"""Writes the driver data of the bundled examples from physical driver models.

Each driver is a moving-coil motor in a closed box (or with a small rear chamber): a voice coil
with resistance and a lossy inductance, a mass-spring-damper mechanical system driven by Bl*i,
and a rigid piston radiating into half space from a baffle of given width (baffle step), with a
cone break-up resonance. The response is computed at 2.83 V and 1 m, the impedance from the
same circuit, so the FRD and ZMA files of one driver agree with each other.

Usage: tools/make_example_drivers.py [output folder]   (default: examples/data)
"""
import cmath
import math
import os
import sys

RHO = 1.204      # air density, kg/m^3
C = 343.0        # speed of sound, m/s
P_REF = 20e-6    # Pa
DRIVE = 2.83     # volts rms


def j1(x):
    """Bessel function of the first kind, order 1 (power series, fine for x < 20)."""
    total, term, k = 0.0, x / 2.0, 0
    while abs(term) > 1e-16 and k < 80:
        total += term
        k += 1
        term *= -(x * x / 4.0) / (k * (k + 1))
    return total


class Driver:
    def __init__(self, name, re, le, r2, l2, fs, mms, bl, qms, sd, vb, baffle_w,
                 breakup, breakup_q, hf_roll=None, delay_us=0.0):
        self.name = name
        self.re, self.le, self.r2, self.l2 = re, le, r2, l2
        self.mms, self.bl, self.sd = mms, bl, sd
        self.cms = 1.0 / ((2 * math.pi * fs) ** 2 * mms)
        self.rms = 2 * math.pi * fs * mms / qms
        if vb:  # closed box: its air spring in series with the suspension
            cab = vb / (RHO * C * C * sd * sd)
            self.cms = self.cms * cab / (self.cms + cab)
        self.fb = 115.0 / baffle_w      # baffle step, Hz
        self.breakup, self.breakup_q = breakup, breakup_q
        self.hf_roll = hf_roll
        self.delay = delay_us * 1e-6

    def impedance(self, f):
        w = 2 * math.pi * f
        s = 1j * w
        zl = s * self.le + (s * self.l2 * self.r2) / (self.r2 + s * self.l2)
        zm = self.rms + s * self.mms + 1.0 / (s * self.cms)
        return self.re + zl + self.bl ** 2 / zm

    def pressure(self, f, angle_deg=0.0):
        w = 2 * math.pi * f
        s = 1j * w
        i = DRIVE / self.impedance(f)
        zm = self.rms + s * self.mms + 1.0 / (s * self.cms)
        u = self.bl * i / zm
        p = s * RHO * self.sd * u / (2 * math.pi * 1.0)          # half space at 1 m
        p *= (0.5 + 1j * f / self.fb) / (1 + 1j * f / self.fb)   # baffle step
        x = f / self.breakup
        p *= 1.0 / (1 - x * x + 1j * x / self.breakup_q)          # cone break-up
        if self.hf_roll:
            y = f / self.hf_roll
            p *= 1.0 / (1 - y * y + 1j * y / 0.9)
        if angle_deg:
            a = math.sqrt(self.sd / math.pi)
            xk = (w / C) * a * math.sin(math.radians(angle_deg))
            p *= 2 * j1(xk) / xk if xk > 1e-9 else 1.0
        return p * cmath.exp(-1j * w * self.delay)


def frequencies(f0=10.0, f1=40000.0, per_octave=48):
    n = int(math.log2(f1 / f0) * per_octave)
    return [f0 * 2 ** (k / per_octave) for k in range(n + 1)]


def write_table(path, header, rows):
    with open(path, "w", newline="\r\n") as out:
        for h in header:
            out.write(h + "\n")
        for f, m, ph in rows:
            out.write(f"{f:.4f}\t{m:.4f}\t{ph:.3f}\n")


def write_driver(folder, d, angles=()):
    freqs = frequencies()
    head = [f"* {d.name}: generated from a physical driver model (2.83 V, 1 m)",
            "* Freq[Hz]  dBSPL  Phase[deg]"]
    for angle in (0.0,) + tuple(angles):
        rows = []
        for f in freqs:
            p = d.pressure(f, angle)
            rows.append((f, 20 * math.log10(abs(p) / P_REF), math.degrees(cmath.phase(p))))
        suffix = "" if angle == 0.0 else f"@{angle:g}H"
        write_table(os.path.join(folder, f"{d.name}{suffix}.frd"), head, rows)
    rows = []
    for f in frequencies(5.0):
        z = d.impedance(f)
        rows.append((f, abs(z), math.degrees(cmath.phase(z))))
    write_table(os.path.join(folder, f"{d.name}.zma"),
                [f"* {d.name}: generated impedance", "* Freq[Hz]  Ohm  Phase[deg]"], rows)


DRIVERS = [
    # 6.5" aluminium-cone woofer in 14 l, 20 cm baffle (two-way)
    (Driver("Woofer165", re=5.6, le=0.15e-3, r2=4.0, l2=0.45e-3, fs=40, mms=0.015, bl=6.5,
            qms=3.5, sd=0.0133, vb=0.014, baffle_w=0.20, breakup=5500, breakup_q=2.5,
            delay_us=20), (15, 30, 45, 60)),
    # 1" soft-dome tweeter with a small rear chamber
    (Driver("Tweeter25", re=4.8, le=0.03e-3, r2=2.0, l2=0.02e-3, fs=750, mms=0.00030, bl=3.3,
            qms=1.6, sd=0.00085, vb=0.00002, baffle_w=0.20, breakup=26000, breakup_q=1.2,
            hf_roll=30000), ()),
    # 8" paper woofer in 40 l, 26 cm baffle (three-way)
    (Driver("Woofer200", re=5.4, le=0.3e-3, r2=5.0, l2=0.9e-3, fs=30, mms=0.028, bl=8.0,
            qms=4.0, sd=0.022, vb=0.040, baffle_w=0.26, breakup=3200, breakup_q=1.4,
            delay_us=40), ()),
    # 4" midrange in a closed 3 l chamber
    (Driver("Mid100", re=5.8, le=0.1e-3, r2=4.0, l2=0.25e-3, fs=80, mms=0.0045, bl=5.2,
            qms=3.0, sd=0.0050, vb=0.003, baffle_w=0.26, breakup=8000, breakup_q=1.3,
            delay_us=15), ()),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples", "data")
    os.makedirs(folder, exist_ok=True)
    for driver, angles in DRIVERS:
        write_driver(folder, driver, angles)
    print("written to", os.path.normpath(folder))


if __name__ == "__main__":
    main()
