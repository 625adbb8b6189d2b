// panelhost doc: the gauge catalogue as static HTML pages (host/cmd_doc.cpp).
#pragma once

#include "host/cli.h"

int cmd_doc(Args args);
