# kvtwin start-up: the aircraft begins ready to fly, both engines running.
# In the air it starts with the gear up and a cruise power setting; on the
# ground with the gear down, the power levers at idle and the parking brake
# set.

var in_air = func !getprop("/sim/presets/onground");

# Before the flight model starts: the gear actuator takes its first position
# from the command, so an aircraft started in the air has its gear up at once.
if (in_air()) {
    setprop("/controls/gear/gear-down", 0);
    setprop("/controls/flight/flaps", 0.0);
}

var kvtwin_start = func {
    setprop("/fdm/jsbsim/propulsion/set-running", -1);
    foreach (var i; [0, 1]) {
        setprop("/controls/engines/engine[" ~ i ~ "]/condition", 1.0);
        setprop("/controls/electric/engine[" ~ i ~ "]/generator", 1);
        setprop("/controls/engines/engine[" ~ i ~ "]/throttle", in_air() ? 0.45 : 0.0);
    }
    if (in_air()) {
        setprop("/controls/gear/gear-down", 0);
    } else {
        setprop("/controls/gear/gear-down", 1);
        setprop("/controls/gear/brake-parking", 1);
    }
};

var kvtwin_listener = setlistener("/sim/signals/fdm-initialized", func(node) {
    if (node.getBoolValue()) kvtwin_start();
}, 0, 0);
