# kvtwin start-up: the aircraft begins ready to fly, both engines running.
# In the air it also takes a cruise power setting and raises the gear; on the
# ground the power levers stay at idle and the parking brake holds it.
var kvtwin_start = func {
    setprop("/fdm/jsbsim/propulsion/set-running", -1);
    foreach (var i; [0, 1]) {
        setprop("/controls/engines/engine[" ~ i ~ "]/condition", 1.0);
        setprop("/controls/electric/engine[" ~ i ~ "]/generator", 1);
    }
    if (getprop("/sim/presets/onground")) {
        foreach (var i; [0, 1])
            setprop("/controls/engines/engine[" ~ i ~ "]/throttle", 0.0);
        setprop("/controls/gear/gear-down", 1);
        setprop("/controls/gear/brake-parking", 1);
    } else {
        foreach (var i; [0, 1])
            setprop("/controls/engines/engine[" ~ i ~ "]/throttle", 0.45);
        setprop("/controls/gear/gear-down", 0);
        setprop("/controls/flight/flaps", 0.0);
    }
};

var kvtwin_listener = setlistener("/sim/signals/fdm-initialized", func(node) {
    if (node.getBoolValue()) kvtwin_start();
}, 0, 0);
