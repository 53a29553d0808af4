#include "database/i_sqlite_links.h"

TliteLinks* LinkMan = nullptr;

TliteLinks::TliteLinks() = default;

TliteLinks::~TliteLinks() = default;
