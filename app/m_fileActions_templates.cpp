// Page templates saved from and imported into the page: a version-3 layout goes through a
// template of the instance's own in the temporary folder, read back as any template.
#include "app/m_fileActions.h"
#include "app/m_fileRules.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "layout/p_furniture.h"
#include "project/p_pageItem.h"
#include "project/p_tempFile.h"

namespace {

// The page of the file read into the page: false when it holds none.
bool readPage(TpageItem& page, const std::string& fname) {
    if (os->getFileType(fname) != fileType::projectTemplate) return furniture->LoadBoxes(page, fname);
    if (!furniture->LoadFromQV3(page, fname)) return false;
    const TtempFile converted("QVpage");
    return !converted.path().empty() && furniture->SaveBoxes(page, converted.path()) &&
           furniture->LoadBoxes(page, converted.path());
}

}  // namespace

bool TfileActions::doSavePageTemplate() {
    TStringList files;
    if (!furniture || !pick(pickSetup(Tpick::savePageTemplate), files)) return false;
    if (recent) recent->add("pages", files[0]);
    if (furniture->SaveBoxes(pageRoot(), files[0])) return true;
    reportError(os->wd("general", "The page template could not be saved") + ": " + files[0]);
    return false;
}

bool TfileActions::importPageTemplate(const std::string& fname) {
    TStringList files;
    if (!furniture) return false;
    if (!fname.empty()) files.add(fname);
    else if (!pick(pickSetup(Tpick::importPageTemplate), files)) return false;
    if (recent) recent->add("pages", files[0]);
    if (!readPage(pageRoot(), files[0])) {
        reportNotice(os->wd("page", "No page furniture found"));
        return false;
    }
    if (host.pageImported) host.pageImported();
    return true;
}
