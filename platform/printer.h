#pragma once
// The system's printers (CUPS through the toolkit's print support): which are installed and
// which is the default, one printer's paper, resolution and printable area, the papers its
// driver offers, its settings, the set-up dialog and print jobs whose canvas maps logical
// units onto the paper.
//
// Rules:
// - A Printer is on one installed printer or on none; select takes installed names only, at
//   the resolution its queue prints at by default.
// - Sizes in millimetres are in portrait order; device pixels are as the paper is turned.
// - Paper codes are the Windows paper numbers of the sizes (9 A4, 11 A5 …); sizes without
//   one give 0, and so does a code of 256 or more.
// - A job is painted into a PDF file of its own and sent to the printer at endJob; an
//   abandoned job sends nothing.
// - A job's canvas has its logical point (0, 0) at the paper's top-left corner and
//   unitsPerMm logical units a millimetre (the window and viewport of the job's painter); it
//   takes bitmaps (stretchDraw).
// - The set-up dialog is answered by a hook when one is set (tests, runs without a screen).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer_settings.h"

namespace plat {

class Canvas;

struct PrinterPaper {
    std::string name;
    double widthMm = 0, heightMm = 0;  // portrait
    int code = 0;
};

// The metrics of the current paper and resolution.
struct PrinterMetrics {
    int dpiX = 0, dpiY = 0;
    int offsetX = 0, offsetY = 0;             // the printable area from the paper's corner, device pixels
    int paperWidthPx = 0, paperHeightPx = 0;  // the whole paper as turned, device pixels
    int paperCode = 0;
    double paperWidthMm = 0, paperHeightMm = 0;  // portrait
    bool landscape = false;
};

class Printer {
public:
    // The names of the installed printers, and that of the system's default (empty: none).
    static std::vector<std::string> installed();
    static std::string systemDefault();

    // On the system's default printer; on none when there is none.
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Whether the printer is installed (still): a printer is current.
    bool valid() const;
    // Empty on none.
    std::string name() const;
    // False, changing nothing, for a name that is not installed.
    bool select(const std::string& name);

    PrinterMetrics metrics() const;
    // The papers the driver offers, in its order.
    std::vector<PrinterPaper> papers() const;
    PrinterSettings settings() const;
    void apply(const PrinterSettings& settings);
    void setLandscape(bool landscape);

    // Shows the set-up dialog on this printer; true when the user confirmed it.
    bool setUp();

    // Starts a job for the whole paper; none when it cannot start. The canvas lives until
    // endJob or abortJob.
    Canvas* beginJob(const std::string& title, int copies, double unitsPerMm);
    // Ends the job's page and starts its next, blank, with the same mapping; false without a
    // job.
    bool newPage();
    // Ends the job and sends it to the printer; false when that failed.
    bool endJob();
    // Abandons the job: nothing is printed.
    void abortJob();
    bool printing() const;

    struct Impl;
    struct Job;

private:
    std::unique_ptr<Impl> impl_;
};

// Answers the set-up dialog: true for confirmed, after changing the printer's settings as
// the user would.
using PrintSetupHook = std::function<bool(Printer& printer)>;
PrintSetupHook setPrintSetupHook(PrintSetupHook hook);

}  // namespace plat
