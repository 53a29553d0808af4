#pragma once
// The main program's shell: start-up, session, macros and the main window's parts.
//
// Widget-free tier `app`:
// - p_log: the start-up log `Tlog` (global `startLog`) and the keeping of the previous program log.
// - p_macroCommands: the macro command table, `getMacroCommand` and the runner of each code.
//
// Drawing tier `app_gui`:
// - p_splash: the splash window `Tsplash` (global `splash`).
#include "app/p_log.h"
#include "app/p_macroCommands.h"
