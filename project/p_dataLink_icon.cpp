/*
 * Caches the table's icon in the link; ficFetched also covers a null result, which is not fetched
 * again.
 */
#include "project/p_dataLink_icon.h"

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "project/p_dataLink.h"

plat::Bitmap* getic(TdataLink& link) {
    if (!link.ficFetched) {
        link.fic.reset(Tos::getSmallIcon(link.sc->format()));
        link.ficFetched = true;
    }
    return link.fic.get();
}
