#!/usr/bin/env python3
"""Fly the kvtwin aircraft in FlightGear and check it through the property
server.

  aircraft_probe.py check  [--fg-home DIR] [--fgfs PROGRAM] [--timeout S]
  aircraft_probe.py flight [--fg-home DIR] [--fgfs PROGRAM]

check:  starts fgfs headless with kvtwin in the air (PHTO, 3000 ft, 160 kt,
        heading 45) and checks that every property the panel link reads is
        published, that both engines run and answer their power and
        condition levers, that the gear and the flaps travel with their
        transit times and that the autopilot holds altitude and heading
        meanwhile.
flight: starts on runway 08 at PHTO and flies a whole circuit: take-off,
        climb, cruise out, turn back, localizer of runway 26, descent, flare,
        landing and stop, under the autopilot with scripted power, flap,
        gear, rotation, flare and brake inputs.

Exit status: 0 passed, 1 a check failed, 2 bad usage, 77 FlightGear or
xvfb-run is not installed. Every process started is stopped by its id.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..'))
FG = os.path.join(REPO, 'share', 'flightgear')

# Every property of the panel link's contract that the aircraft publishes.
PUBLISHED = [
    '/position/altitude-ft', '/position/latitude-deg', '/position/longitude-deg',
    '/position/altitude-agl-ft',
    '/orientation/pitch-deg', '/orientation/roll-deg', '/orientation/heading-deg',
    '/orientation/heading-magnetic-deg',
    '/velocities/airspeed-kt', '/velocities/vertical-speed-fps', '/velocities/groundspeed-kt',
    '/instrumentation/airspeed-indicator/indicated-speed-kt',
    '/instrumentation/altimeter/indicated-altitude-ft',
    '/instrumentation/vertical-speed-indicator/indicated-speed-fpm',
    '/instrumentation/attitude-indicator/indicated-pitch-deg',
    '/instrumentation/heading-indicator/indicated-heading-deg',
    '/instrumentation/slip-skid-ball/indicated-slip-skid',
    '/instrumentation/nav[0]/frequencies/selected-mhz',
    '/instrumentation/nav[1]/frequencies/selected-mhz',
    '/instrumentation/comm[0]/frequencies/selected-mhz',
    '/instrumentation/adf[0]/frequencies/selected-khz',
    '/instrumentation/dme/indicated-distance-nm',
    '/instrumentation/transponder/id-code',
    '/instrumentation/marker-beacon/outer',
    '/gear/gear[0]/position-norm', '/gear/gear[1]/position-norm', '/gear/gear[2]/position-norm',
    '/surface-positions/flap-pos-norm',
    '/consumables/fuel/tank[0]/level-lbs', '/consumables/fuel/tank[1]/level-lbs',
    '/sim/time/elapsed-sec',
] + ['/engines/engine[%d]/%s' % (i, p) for i in (0, 1) for p in (
    'torque-pct', 'itt-degc', 'n1', 'prop-rpm', 'fuel-flow-pph', 'oil-pressure-psi',
    'oil-temperature-degc', 'running', 'generator-online')]


class Failed(Exception):
    pass


class Props:
    """FlightGear's property server, every request of a call in one write
    (the server answers a batch in one of its polls)."""

    def __init__(self, port, timeout=10.0):
        self.sock = socket.create_connection(('127.0.0.1', port), timeout=timeout)
        self.rd = self.sock.makefile('rb')
        self.sock.sendall(b'data\r\n')

    def get(self, *paths):
        self.sock.sendall(b''.join(b'get %s\r\n' % p.encode() for p in paths))
        return [self.rd.readline().decode(errors='replace').strip() for _ in paths]

    def num(self, *paths):
        out = []
        for p, v in zip(paths, self.get(*paths)):
            if v in ('true', 'false'):
                out.append(1.0 if v == 'true' else 0.0)
                continue
            try:
                out.append(float(v))
            except ValueError:
                raise Failed('%s reads "%s", not a number' % (p, v))
        return out

    def set(self, *pairs):
        self.sock.sendall(b''.join(('set %s %s\r\n' % (k, v)).encode() for k, v in pairs))

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


class FlightGear:
    """fgfs under its own xvfb-run; stop() ends fgfs, then xvfb-run, by id."""

    def __init__(self, fgfs, fg_home, log_path, start):
        self.port = free_port()
        os.makedirs(fg_home, exist_ok=True)
        env = dict(os.environ, DBUS_FATAL_WARNINGS='0', FG_HOME=fg_home)
        args = ['xvfb-run', '-a', '-s', '-screen 0 640x480x24', fgfs,
                '--fg-aircraft=' + os.path.join(FG, 'Aircraft'), '--aircraft=kvtwin',
                '--geometry=320x240', '--texture-filtering=1', '--disable-sound',
                '--disable-splash-screen', '--disable-ai-traffic', '--disable-real-weather-fetch',
                '--disable-terrasync', '--timeofday=noon',
                '--props=socket,bi,20,,%d,tcp' % self.port] + start
        headless = os.path.join(FG, 'fgfs-headless.xml')
        if os.path.exists(headless):
            args.append('--config=' + headless)
        self.log = open(log_path, 'w')
        self.proc = subprocess.Popen(args, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)

    def fgfs_pid(self):
        """The fgfs process below xvfb-run, or None."""
        for entry in os.listdir('/proc'):
            if not entry.isdigit():
                continue
            try:
                with open('/proc/%s/stat' % entry) as f:
                    stat = f.read()
            except OSError:
                continue
            comm = stat[stat.index('(') + 1:stat.rindex(')')]
            ppid = int(stat[stat.rindex(')') + 2:].split()[1])
            if ppid == self.proc.pid and comm.startswith('fgfs'):
                return int(entry)
        return None

    def connect(self, deadline):
        """The property server once the flight model runs."""
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise Failed('fgfs ended during start-up (status %s)' % self.proc.returncode)
            try:
                props = Props(self.port, timeout=5.0)
            except OSError:
                time.sleep(1.0)
                continue
            try:
                while time.time() < deadline:
                    ready, elapsed = props.get('/sim/signals/fdm-initialized', '/sim/time/elapsed-sec')
                    if ready == 'true' and float(elapsed or 0) > 1.0:
                        return props
                    time.sleep(0.5)
            except (OSError, ValueError):
                props.close()
                time.sleep(1.0)
        raise Failed('the flight model did not start in time')

    def stop(self):
        pid = self.fgfs_pid()
        for target in ([pid] if pid else []) + [self.proc.pid]:
            try:
                os.kill(target, signal.SIGTERM)
            except ProcessLookupError:
                continue
            for _ in range(50):
                try:
                    os.kill(target, 0)
                except ProcessLookupError:
                    break
                if target == self.proc.pid and self.proc.poll() is not None:
                    break
                time.sleep(0.1)
            else:
                try:
                    os.kill(target, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def wrap180(a):
    return (a + 540.0) % 360.0 - 180.0


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        print(('ok    ' if ok else 'FAIL  ') + what, flush=True)
        if not ok:
            self.failures.append(what)


def run_check(fg, props, timeout):
    c = Checks()
    t_start = time.time()

    # Every property the link reads is there and carries a value.
    values = props.get(*PUBLISHED)
    missing = [p for p, v in zip(PUBLISHED, values) if v == '']
    c.expect(not missing, 'every published property has a value' +
             (' (missing: %s)' % ', '.join(missing) if missing else ''))

    # Hold 3000 ft and heading 045 from the first moment.
    props.set(('/autopilot/settings/target-altitude-ft', '3000'),
              ('/autopilot/settings/heading-bug-deg', '45'),
              ('/autopilot/locks/altitude', 'altitude-hold'),
              ('/autopilot/locks/heading', 'dg-heading-hold'),
              ('/autopilot/locks/yaw-damper', 'true'))

    E = ['/engines/engine[%d]/%s' % (i, p) for i in (0, 1) for p in (
        'running', 'torque-pct', 'n1', 'prop-rpm', 'fuel-flow-pph', 'itt-degc',
        'oil-pressure-psi', 'oil-temperature-degc', 'generator-online')]
    time.sleep(3.0)
    v = dict(zip(E, props.num(*E)))
    for i in (0, 1):
        e = '/engines/engine[%d]/' % i
        c.expect(v[e + 'running'] == 1 and v[e + 'generator-online'] == 1,
                 'engine %d runs with its generator on line' % (i + 1))
        c.expect(10 < v[e + 'torque-pct'] < 110 and 60 < v[e + 'n1'] < 103,
                 'engine %d: torque %.1f %%, N1 %.1f %%' % (i + 1, v[e + 'torque-pct'], v[e + 'n1']))
        c.expect(abs(v[e + 'prop-rpm'] - 1200) < 60,
                 'engine %d: propeller governed at %.0f RPM (1200 selected)' % (i + 1, v[e + 'prop-rpm']))
        c.expect(v[e + 'fuel-flow-pph'] > 100 and 300 < v[e + 'itt-degc'] < 850 and
                 v[e + 'oil-pressure-psi'] > 10 and 20 < v[e + 'oil-temperature-degc'] < 120,
                 'engine %d: fuel %.0f lb/h, ITT %.0f C, oil %.0f psi %.0f C' % (
                     i + 1, v[e + 'fuel-flow-pph'], v[e + 'itt-degc'],
                     v[e + 'oil-pressure-psi'], v[e + 'oil-temperature-degc']))

    # The gear is up in the air from the start.
    gear0 = props.num('/gear/gear[1]/position-norm')[0]
    c.expect(gear0 < 0.01, 'gear up after a start in the air (%.2f)' % gear0)

    # Levers and surfaces at once: gear down, flaps to the 15 degree detent,
    # engine 1 to high power, engine 2's propeller to its lowest RPM.
    props.set(('/controls/gear/gear-down', 'true'), ('/controls/flight/flaps', '0.4286'),
              ('/controls/engines/engine[0]/throttle', '0.9'),
              ('/controls/engines/engine[1]/condition', '0.2'))
    t0 = time.time()
    S = ['/gear/gear[0]/position-norm', '/gear/gear[1]/position-norm', '/gear/gear[2]/position-norm',
         '/surface-positions/flap-pos-norm', '/engines/engine[0]/torque-pct',
         '/engines/engine[1]/torque-pct', '/engines/engine[1]/prop-rpm',
         '/instrumentation/altimeter/indicated-altitude-ft']
    gear_down_at = flaps_at = None
    mid = []
    alt_dev = 0.0
    last = None
    while time.time() - t0 < 11.0:
        g0, g1, g2, flap, tq0, tq1, rpm1, alt = props.num(*S)
        dt = time.time() - t0
        if 2.0 < dt < 5.0:
            mid.append(g1)
        if gear_down_at is None and min(g0, g1, g2) >= 0.999:
            gear_down_at = dt
        if flaps_at is None and abs(flap - 0.428571) < 0.002:
            flaps_at = dt
        alt_dev = max(alt_dev, abs(alt - 3000))
        last = (tq0, tq1, rpm1)
        time.sleep(0.2)
    c.expect(bool(mid) and all(0.05 < g < 0.95 for g in mid),
             'gear in transit 2 to 5 s after the command (%s)' % ', '.join('%.2f' % g for g in mid[:4]))
    c.expect(gear_down_at is not None and 6.5 < gear_down_at < 10.0,
             'gear down and locked after %s s (8 s transit)' % (
                 '%.1f' % gear_down_at if gear_down_at is not None else 'more than 11'))
    c.expect(flaps_at is not None and 4.5 < flaps_at < 9.0,
             'flaps at the 15 degree detent after %s s (6 s travel)' % (
                 '%.1f' % flaps_at if flaps_at is not None else 'more than 11'))
    tq0, tq1, rpm1 = last
    c.expect(tq0 > tq1 + 20, 'power lever: engine 1 torque %.1f %% against engine 2 %.1f %%' % (tq0, tq1))
    c.expect(rpm1 < 900, 'condition lever: engine 2 propeller down to %.0f RPM (850 selected)' % rpm1)

    # Fuel off on engine 2, then back on: it stops, then lights again.
    props.set(('/controls/engines/engine[1]/condition', '0'),
              ('/controls/engines/engine[0]/throttle', '0.6'))
    t1 = time.time()
    stopped = None
    while time.time() - t1 < 6.0:
        run, ff = props.num('/engines/engine[1]/running', '/engines/engine[1]/fuel-flow-pph')
        if run == 0 and ff < 1.0:
            stopped = time.time() - t1
            break
        time.sleep(0.2)
    c.expect(stopped is not None, 'fuel off: engine 2 stops and burns nothing (after %s s)' % (
        '%.1f' % stopped if stopped is not None else 'more than 6'))
    props.set(('/controls/engines/engine[1]/condition', '1'),
              ('/controls/engines/engine[1]/starter', 'true'))
    t2 = time.time()
    relit = None
    while time.time() - t2 < 20.0:
        run, rpm, alt = props.num('/engines/engine[1]/running', '/engines/engine[1]/prop-rpm',
                                  '/instrumentation/altimeter/indicated-altitude-ft')
        alt_dev = max(alt_dev, abs(alt - 3000))
        if run == 1 and rpm > 1100:
            relit = time.time() - t2
            break
        time.sleep(0.3)
    c.expect(relit is not None, 'fuel on with the starter: engine 2 runs again, propeller governed (after %s s)' % (
        '%.1f' % relit if relit is not None else 'more than 20'))

    # Power even again: the autopilot brings the aircraft back to its heading
    # and keeps its altitude (the uneven power above yaws it: no rudder trim).
    props.set(('/controls/engines/engine[0]/throttle', '0.6'),
              ('/controls/engines/engine[1]/throttle', '0.6'))
    t3 = time.time()
    hdg_dev = 0.0
    while time.time() - t3 < 22.0:
        alt, hdg = props.num('/instrumentation/altimeter/indicated-altitude-ft',
                             '/orientation/heading-magnetic-deg')
        alt_dev = max(alt_dev, abs(alt - 3000))
        if time.time() - t3 > 18.0:
            hdg_dev = max(hdg_dev, abs(wrap180(hdg - 45)))
        time.sleep(0.3)
    c.expect(alt_dev < 150, 'altitude hold: at most %.0f ft from 3000 ft throughout' % alt_dev)
    c.expect(hdg_dev < 5, 'heading hold: within %.1f deg of 045 after the engine changes' % hdg_dev)
    vs, roll = props.num('/velocities/vertical-speed-fps', '/orientation/roll-deg')
    c.expect(abs(vs * 60) < 300 and abs(roll) < 5,
             'steady at the end: %.0f ft/min, %.1f deg of bank' % (vs * 60, roll))
    print('checks took %.0f s after the start' % (time.time() - t_start))
    return c


class Speed:
    """Airspeed held with both power levers: PI on the indicated airspeed."""

    def __init__(self, props, lever):
        self.props, self.integral = props, lever

    def hold(self, target, ias, dt, low=0.0):
        err = target - ias
        self.integral = max(low, min(1.0, self.integral + 0.004 * err * dt))
        self.set(max(low, min(1.0, self.integral + 0.03 * err)))

    def set(self, x):
        self.lever = x
        self.props.set(('/controls/engines/engine[0]/throttle', '%.3f' % x),
                       ('/controls/engines/engine[1]/throttle', '%.3f' % x))


def run_flight(fg, props):
    """Take-off from 08, circuit, localizer 26, landing; returns Checks."""
    c = Checks()
    N = ['/instrumentation/airspeed-indicator/indicated-speed-kt', '/position/altitude-agl-ft',
         '/orientation/pitch-deg', '/orientation/roll-deg', '/orientation/heading-magnetic-deg',
         '/velocities/vertical-speed-fps', '/orientation/pitch-rate-degps',
         '/sim/time/elapsed-sec', '/velocities/groundspeed-kt', '/gear/gear[1]/wow',
         '/gear/gear[0]/wow', '/instrumentation/nav[0]/heading-needle-deflection',
         '/instrumentation/nav[0]/gs-needle-deflection-norm', '/instrumentation/dme/indicated-distance-nm',
         '/instrumentation/altimeter/indicated-altitude-ft', '/instrumentation/nav[0]/gs-in-range']
    runway = props.num('/orientation/heading-magnetic-deg')[0]
    final = wrap180(runway + 180) % 360
    props.set(('/instrumentation/nav[0]/frequencies/selected-mhz', '110.70'),
              ('/instrumentation/nav[0]/radials/selected-deg', '%.1f' % final),
              ('/controls/flight/flaps', '0.4286'), ('/controls/gear/brake-parking', '0'))
    speed = Speed(props, 0.6)
    speed.set(1.0)
    phase = 'take-off roll'
    start = t_phase = t_prev = None
    last_print = -10
    max_agl = 0.0
    touchdown_vs = None
    stopped_at = None
    while True:
        (ias, agl, pitch, roll, hdg, vs, q, t, gs, wow_main, wow_nose,
         loc, gsdev, dme, alt, gs_valid) = props.num(*N)
        if start is None:
            start = t_phase = t_prev = t
        dt, t_prev = t - t_prev, t
        if t - start > 1500:
            c.expect(False, 'the circuit ended within 1500 s (stuck in %s)' % phase)
            break
        max_agl = max(max_agl, agl)
        vs_fpm = vs * 60
        new = None
        if phase == 'take-off roll':
            props.set(('/controls/flight/rudder', '%.3f' % max(-0.3, min(0.3, 0.05 * wrap180(runway - hdg)))),
                      ('/controls/flight/aileron', '%.3f' % max(-0.5, min(0.5, -0.05 * roll))))
            if ias > 115:
                new = 'rotation'
        elif phase == 'rotation':
            props.set(('/controls/flight/elevator', '%.3f' % max(-0.7, min(0.3, -0.06 * (7 - pitch) + 0.05 * q))),
                      ('/controls/flight/aileron', '%.3f' % max(-0.5, min(0.5, -0.05 * roll))),
                      ('/controls/flight/rudder', '0'))
            if agl > 35:
                new = 'initial climb'
                props.set(('/autopilot/settings/heading-bug-deg', '%.1f' % runway),
                          ('/autopilot/settings/vertical-speed-fpm', '1200'),
                          ('/autopilot/locks/heading', 'dg-heading-hold'),
                          ('/autopilot/locks/altitude', 'vertical-speed-hold'),
                          ('/autopilot/locks/yaw-damper', 'true'),
                          ('/controls/gear/gear-down', 'false'))
        elif phase == 'initial climb':
            if agl > 800:
                new = 'climb'
                props.set(('/controls/flight/flaps', '0'),
                          ('/autopilot/settings/target-altitude-ft', '2000'),
                          ('/autopilot/locks/altitude', 'altitude-hold'))
                speed.set(0.85)
                speed.integral = 0.85
        elif phase == 'climb':
            if abs(alt - 2000) < 100 and t - t_phase > 10:
                new = 'cruise out'
                speed.integral = 0.5
        elif phase == 'cruise out':
            speed.hold(200, ias, dt)
            if dme > 12.0:
                new = 'turn back'
                props.set(('/autopilot/settings/heading-bug-deg', '%.1f' % final))
        elif phase == 'turn back':
            speed.hold(170, ias, dt)
            if abs(wrap180(hdg - final)) < 10:
                new = 'localizer'
                props.set(('/autopilot/locks/heading', 'nav1-hold'))
        elif phase == 'localizer':
            speed.hold(150 if dme > 9 else 130, ias, dt)
            if ias < 175:
                props.set(('/controls/flight/flaps', '0.4286'))
            if gs_valid and abs(loc) < 3 and gsdev < 0.2 and dme < 10:
                new = 'descent'
                props.set(('/controls/gear/gear-down', 'true'), ('/controls/flight/flaps', '1'),
                          ('/autopilot/locks/altitude', 'vertical-speed-hold'))
        elif phase == 'descent':
            # a 3 degree path (5.3 ft/min per knot), corrected by the glide slope
            props.set(('/autopilot/settings/vertical-speed-fpm', '%.0f' % (
                -5.3 * gs + 1000 * max(-1.0, min(1.0, gsdev)))))
            speed.hold(120, ias, dt, low=0.05)
            if agl < 45:
                new = 'flare'
                props.set(('/autopilot/settings/vertical-speed-fpm', '-150'))
        elif phase == 'flare':
            speed.set(max(0.0, speed.lever - 0.2 * dt))
            if wow_main:
                touchdown_vs = vs_fpm
                new = 'landing roll'
                props.set(('/autopilot/locks/altitude', ''), ('/autopilot/locks/heading', ''),
                          ('/autopilot/locks/yaw-damper', 'false'),
                          ('/controls/flight/elevator', '0'), ('/controls/flight/aileron', '0'))
                speed.set(0.0)
        elif phase == 'landing roll':
            b = '1' if wow_nose else '0'
            props.set(('/controls/gear/brake-left', b), ('/controls/gear/brake-right', b),
                      ('/controls/flight/rudder', '%.3f' % max(-0.3, min(0.3, 0.05 * wrap180(final - hdg)))))
            if gs < 2:
                stopped_at = t
                break
        if new:
            print('%6.1f s  %-13s -> %s' % (t - start, phase, new), flush=True)
            phase, t_phase = new, t
        if t - last_print >= 10:
            last_print = t
            print('%6.1f s  %-13s ias %5.1f agl %6.0f alt %6.0f vs %6.0f pitch %5.1f roll %5.1f '
                  'hdg %5.1f loc %5.1f gs %5.2f dme %5.1f power %.2f' % (
                      t - start, phase, ias, agl, alt, vs_fpm, pitch, roll, hdg, loc, gsdev, dme,
                      speed.lever if hasattr(speed, 'lever') else 0),
                  flush=True)
        time.sleep(0.05)
    if stopped_at is not None:
        lat, lon, hdg = props.num('/position/latitude-deg', '/position/longitude-deg',
                                  '/orientation/heading-magnetic-deg')
        print('stopped at %.5f %.5f, heading %.1f, after %.0f s' % (lat, lon, hdg, stopped_at - start))
        c.expect(max_agl > 1500, 'climbed to %.0f ft above the ground' % max_agl)
        c.expect(touchdown_vs is not None and touchdown_vs > -600,
                 'touched down at %.0f ft/min' % (touchdown_vs or 0))
        # runway 08/26 at PHTO lies between these longitudes, near 19.721 N
        c.expect(-155.0585 < lon < -155.0290 and abs(lat - 19.7214) < 0.0008,
                 'stopped on runway 26 (%.5f, %.5f)' % (lat, lon))
    return c


def stop_on_signal(signum, frame):
    raise Failed('stopped by signal %d' % signum)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('mode', choices=('check', 'flight'))
    ap.add_argument('--fg-home', help='FlightGear home folder (kept: a warm one starts faster)')
    ap.add_argument('--fgfs', default=shutil.which('fgfs') or '/usr/games/fgfs')
    ap.add_argument('--timeout', type=float,
                    help='seconds allowed for the start (default 75 with a warm FlightGear home, '
                         '150 while its navigation data cache is still to be built)')
    ap.add_argument('--log', help='where fgfs writes its output')
    a = ap.parse_args()
    if not (os.path.isfile(a.fgfs) and os.access(a.fgfs, os.X_OK)) or not shutil.which('xvfb-run'):
        print('skipped: fgfs or xvfb-run is not installed')
        return 77
    fg_home = a.fg_home or tempfile.mkdtemp(prefix='kvtwin-fg-home-')
    if a.timeout is None:
        warm = os.path.isdir(fg_home) and any(
            n.startswith('navdata_') and n.endswith('.cache') for n in os.listdir(fg_home)) and not any(
            n.endswith('-journal') or n.endswith('rebuild.lock') for n in os.listdir(fg_home))
        a.timeout = 75.0 if warm else 150.0
    log = a.log or os.path.join(fg_home, 'fgfs-%s.log' % a.mode)
    if a.mode == 'check':
        start = ['--airport=PHTO', '--altitude=3000', '--vc=160', '--heading=45']
    else:
        start = ['--airport=PHTO', '--runway=08']
    signal.signal(signal.SIGTERM, stop_on_signal)
    signal.signal(signal.SIGINT, stop_on_signal)
    fg = FlightGear(a.fgfs, fg_home, log, start)
    try:
        props = fg.connect(time.time() + a.timeout)
        checks = run_check(fg, props, a.timeout) if a.mode == 'check' else run_flight(fg, props)
        props.close()
    except Failed as e:
        print('FAIL  %s (fgfs log: %s)' % (e, log))
        return 1
    except OSError as e:
        print('FAIL  the property server: %s (fgfs log: %s)' % (e, log))
        return 1
    finally:
        fg.stop()
    if checks.failures:
        print('%d check(s) failed (fgfs log: %s)' % (len(checks.failures), log))
        return 1
    print('all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
