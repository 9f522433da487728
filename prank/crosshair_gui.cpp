/*
 * Registers CrosshairGUI as a component class with its two operations.
 */
#include "prank/crosshair_gui.h"

PH_COMPONENT(CrosshairGUI, PH_OP(PickUp), PH_OP(PerformAction));
