#pragma once
// The main program's shell: start-up, session, macros and the main window's parts.
//
// Widget-free tier `app`:
// - p_log: the start-up log `Tlog` (global `startLog`) and the keeping of the previous program log.
// - p_macroCommands: the macro command table, `getMacroCommand` and the runner of each code.
// - m_undoBackUp: the map view's undo copies of the live layer and its view history `TundoBackUp`.
// - m_mapViewState, m_mapViewWheel, m_mapViewReports: the map view's redraw, pan, zoom and
//   wheel decisions (`TmapViewState`, `TwheelZoom`) and its redraw failures (`TredrawReports`).
//
// Drawing tier `app_gui`:
// - p_splash: the splash window `Tsplash` (global `splash`).
// - m_mapView: the map view `TMapPanel2`, its bitmaps, redraws (m_mapView.cpp) and input
//   (m_mapView_input.cpp).
#include "app/p_log.h"
#include "app/m_undoBackUp.h"
#include "app/p_macroCommands.h"
