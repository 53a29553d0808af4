#pragma once
// The main program's shell: start-up, session, macros and the main window's parts.
//
// Widget-free tier `app`:
// - p_log: the start-up log `Tlog` (global `startLog`) and the keeping of the previous program log.
// - p_fileLock: files several instances change, under a lock file and written whole.
// - p_session: the session `Tsession` (global `session`): folders, roll-back copies, the
//   language file, the command line and the single-instance rule over `session.ini`.
// - p_macroCommands: the macro command table, `getMacroCommand` and the runner of each code.
// - p_macro: the macro processor `TMapMacro` and macro scripts.
// - m_undoBackUp: the map view's undo copies of the live layer and its view history `TundoBackUp`.
// - m_mapViewState, m_mapViewWheel, m_mapViewReports: the map view's redraw, pan, zoom and
//   wheel decisions (`TmapViewState`, `TwheelZoom`) and its redraw failures (`TredrawReports`).
// - m_fileRules: the decisions of project loading and the File actions (start file, caption,
//   the first layer's zoom limit, the pickers' set-ups).
// - m_mainLayout: the main window's panel rectangles and a page's size in pixels.
// - m_startFile: the start project's rules and the program folder's files copied when newer.
// - m_closeRules: what closing the main window does with the project (`closeDecision`).
// - m_crashCopies: the live layer's crash copies and their counter (`TcrashCopies`).
// - m_menuRules: what the main menu lists as it opens (recent files, saving the view,
//   tutorials, markers) and the view a chosen box gives.
// - m_paletteModel: the style palette's rules, data rows and held objects (`TpalRows`, `TheldGob`).
// - m_toolColumnRules: the tool column's buttons, sizes, menus and clicks (`TtoolColumnState`).
// - m_toolOptionsRules: the tool options' settings, keys and enabling rules (`TtoolOptionsState`).
// - m_captionRules: the captions of cut pieces by "cut caption" (`docaptions`) and the
//   cutter's operations followed up with the live layer's rules (`doCutOperation`).
// - m_statusState: what the status bar shows: the position texts, the progress switch, the
//   GPS position of "gps.txt" (`TprogressState`, `TgpsPosition`).
// - m_clickValue: what a click value asks for (launch, address, linked file) and the consent
//   to a project's programs; m_dataHitRules: the data-hit box's size, parts and hits;
//   m_selPanelState: the selection panel's fields and edits (`TselState`).
// - m_pageRules: the page view's arithmetic and decisions (sheet pixels, legend heights, zoom
//   releases, wheel notches `TpageWheel`, keys).
// - m_layerColumnRules: the layer column's texts, its live-layer segment and its clicks.
// - m_printRules: the decisions of saving images and printing (image dpi, page overlap, the
//   quick print's sheet, tiles); m_extractRules: the extract tool's menu and rectangle;
//   m_sysInfo: the system page's readers and lines, and the start-up folders written.
//
// Drawing tier `app_gui`:
// - p_splash: the splash window `Tsplash` (global `splash`).
// - p_instanceChannel: the instance's owner-only channel and the session's link over it.
// - p_main: the main block and main routine round the main window.
// - m_mapView: the map view `TMapPanel2`, its bitmaps, redraws (m_mapView.cpp) and input
//   (m_mapView_input.cpp), macro commands (m_mapViewMacros.cpp) and its answers to the
//   editing controller (m_mapViewServices.cpp; panels through `TmapViewPanels`).
// - m_dataHit2: the data-hit box `TdataHit2`; m_selOptions: the selection panel `TselOptions`;
//   both children of the map view.
// - m_palette: the style palette `TstylePalette` with its data page `TPalData` and rows `TpalRec`.
// - m_fileActions: project loading and the File actions `TfileActions` (layers in
//   m_fileActions_layers.cpp, saves in m_fileActions_save.cpp); m_fileMenu: the File rows of
//   the menu dispatcher.
// - m_statusPanel: the status bar `TstatusPanel`, whose north arrow opens the orientation dialog
//   (layout/p_northDlg).
// - m_pagePanel: the page layout view `TpagePanel`, its drawing (m_pagePanel.cpp) and input
//   (m_pagePanel_input.cpp).
// - m_layerColumn: the layer column `TlayerColumn`.
// - m_toolColumn: the tool column `TtoolColumn`; m_toolOptions: the tool options panel
//   `TToolOptions`, the map view's child.
// - m_titleDrag: the title bar of the palette and the tool options (`TtitleDrag`).
// - QVpageMain: the main window `TQuorvaleForm` (global `QuorvaleForm`): creation, menus,
//   the start-up timer, crash recovery, closing, layout and view switching
//   (QVpageMain_close.cpp, QVpageMain_layout.cpp), the macro processor's host
//   (QVpageMain_macro.cpp), the menu dispatcher and population (QVpageMain_menu.cpp), message
//   routing (QVpageMain_routing.cpp), the status bar's connections (QVpageMain_status.cpp),
//   the tool column and options panel joined (QVpageMain_tools.cpp), images, printing and
//   About (QVpageMain_print.cpp).
// - m_imagePrint: saving images and printing `TimagePrint` behind its printer and page seams;
//   m_about: the About dialogue `TaboutTabs` and the system page; the map view's extract
//   tool in m_mapViewExtract.cpp.
#include "app/m_captionRules.h"
#include "app/m_clickValue.h"
#include "app/m_closeRules.h"
#include "app/m_crashCopies.h"
#include "app/m_dataHitRules.h"
#include "app/m_extractRules.h"
#include "app/m_fileRules.h"
#include "app/m_layerColumnRules.h"
#include "app/m_mainLayout.h"
#include "app/m_menuRules.h"
#include "app/m_pageRules.h"
#include "app/m_paletteModel.h"
#include "app/m_printRules.h"
#include "app/m_selPanelState.h"
#include "app/m_startFile.h"
#include "app/m_statusState.h"
#include "app/m_sysInfo.h"
#include "app/m_toolColumnRules.h"
#include "app/m_toolOptionsRules.h"
#include "app/m_undoBackUp.h"
#include "app/p_fileLock.h"
#include "app/p_log.h"
#include "app/p_macro.h"
#include "app/p_macroCommands.h"
#include "foundation/i_base_macromessage.h"
#include "app/p_session.h"
