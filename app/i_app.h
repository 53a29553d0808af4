#pragma once
// The main program's shell: start-up, session, macros and the main window's parts.
//
// Widget-free tier `app`:
// - p_log: the start-up log `Tlog` (global `startLog`) and the keeping of the previous program log.
// - p_macroCommands: the macro command table, `getMacroCommand` and the runner of each code.
// - m_undoBackUp: the map view's undo copies of the live layer and its view history `TundoBackUp`.
//
// Drawing tier `app_gui`:
// - p_splash: the splash window `Tsplash` (global `splash`).
#include "app/p_log.h"
#include "app/m_undoBackUp.h"
#include "app/p_macroCommands.h"
