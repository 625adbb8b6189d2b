// panelhost fly (docs/flightgear.md): FlightGear started with our aircraft
// and protocols, and the panel connected to it.
#pragma once

#include "host/cli.h"

int cmd_fly(Args args);
