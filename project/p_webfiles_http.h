#pragma once
// The web-file manager's downloader in the program: the raster subsystem's HTTP downloader
// (ThttpDownload, with the wait display's percent and abort).
#include <string>

#include "project/p_webfiles.h"
#include "raster/i_Http.h"

class ThttpWebFetch : public TwebFetch {
public:
    TDateTime URLdate(const std::string& url) override;
    bool getfile(const std::string& url, const std::string& target) override;

private:
    ThttpDownload http;
};
