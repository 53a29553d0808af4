// TsqlCore: binding a source to its back end, the table choice, the counts and the change flag.
#include "database/i_sql_core.h"

#include "database/i_access.h"
#include "database/i_ado.h"
#include "database/i_sql_source_ado.h"
#include "database/i_sql_source_sqlite.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

bool showZ = false;
bool showQV3id = false;

TsqlCore::TsqlCore() = default;

TsqlCore::TsqlCore(TgobArray* g, bool selectionOnly) : selectionOnly(selectionOnly) {
    if (!g) return;
    ftype = 1;
    fvalid = true;
    bindSource(std::make_unique<TsqlDrawingSource>(*g, selectionOnly, gobColumns));
}

TsqlCore::TsqlCore(TliteRead* value, const std::string& wherestr) { setLr(value, wherestr); }

TsqlCore::~TsqlCore() { clear(); }

TsourceKind TsqlCore::kind() const { return sourceKind(ftype); }

const TsourceCaps& TsqlCore::caps() const {
    static const TsourceCaps none;
    return source ? source->caps() : none;
}

void TsqlCore::clear() {
    ftables = nullptr;
    ffields = nullptr;
    isExternal = false;  // a borrowed database and cursor are dropped below, never freed
    faf.reset();
    source.reset();
    fname.clear();
    ftable.clear();
    fcols = 0;
    frows = 0;
    fvalid = false;
    dropFilter();
}

void TsqlCore::setname(const std::string& value) {
    // Clearing frees a CSV or dBase copy, which writes its pending changes back first.
    clear();
    ftype = 0;
    fname = value;
    const std::string ext = lowerAscii(Tos::ExtractFileExt(value));
    const int code = ext.rfind(".qv", 0) == 0 ? 143 : os->getFileType(value);
    if (code != 137 && code != 138 && !os->FileExists(value)) return;
    bind(code);
}

void TsqlCore::bind(int code) {
    ftype = code;
    fvalid = true;
    if (std::unique_ptr<TsqlSource> made = makeSource(kind(), {code, fname, fpass, selectionOnly, gobColumns}))
        return bindSource(std::move(made));
    // A file of no known type is a SQLite database when its header says so.
    if (TsqlBase::isSQLite(fname)) return bind(143);
    fvalid = false;
}

void TsqlCore::bindSource(std::unique_ptr<TsqlSource> made) {
    source = std::move(made);
    ftables = source->tables();
    if (source->caps().sheets) xlMode = true;
    if (source->caps().tables) return;
    // The one table of the source.
    ftable = source->tableName();
    ffields = source->fields();
    refresh();
}

void TsqlCore::settable(const std::string& value) {
    ftable = value;
    // The one table of a source without a choice keeps its filter.
    if (!source || !source->chooseTable(value)) return;
    ffields = source->fields();
    if (const std::optional<bool> autoKey = source->primaryAutoKey()) fautoInc = *autoKey;
    fcols = 0;
    frows = 0;
    refresh();
    // The back end selected the table afresh, unfiltered.
    dropFilter();
}

void TsqlCore::setLr(TliteRead* value, const std::string& wherestr) {
    clear();
    if (!value) return;
    ftype = 143;
    fvalid = true;
    source = std::make_unique<TsqlSqliteSource>(*value, wherestr);
    ftables = source->tables();
    ffields = source->fields();
    fname = value->db->database();
    ftable = value->name();
    isExternal = true;
    fcols = value->columnCount();
    frows = value->idCount();
}

void TsqlCore::setAdoStr(const std::string& value) {
    clear();
    ftype = 144;
    fvalid = true;
    fadostr = value;
    bindSource(std::make_unique<TsqlAdoSource>(value));
}

void TsqlCore::refresh() {
    if (source) source->count(fcols, frows);
}

const TStringList& TsqlCore::tables() const {
    static const TStringList none;
    return ftables ? *ftables : none;
}

const TStringList& TsqlCore::fields() const {
    static const TStringList none;
    return ffields ? *ffields : none;
}

int TsqlCore::getTableCount() const { return ftables ? ftables->count() : 0; }

bool TsqlCore::getChanged() const { return source && source->changed(); }

void TsqlCore::setchanged(bool value) {
    if (source) source->setChanged(value);
}

bool TsqlCore::updateoriginal() {
    // A copy that could not be written keeps its changed flag, so the changes stay pending.
    bool written = true;
    if (source) written = source->writeBack();
    if (written) setchanged(false);
    return written;
}

TliteRead* TsqlCore::getLR() const { return source ? source->cursor() : nullptr; }

TliteDB* TsqlCore::sqliteDB() const { return source ? source->database() : nullptr; }

Tado* TsqlCore::getAdo() const { return source ? source->ado() : nullptr; }

Taccess* TsqlCore::getaccform() {
    if (!faf && (ftype == 16 || ftype == 163)) {
        faf = std::make_unique<Taccess>();
        faf->setname(fname);
    }
    return faf.get();
}

bool TsqlCore::getconnected() const { return !source || source->connected(); }

std::string TsqlCore::getPrimaryKey() const {
    const Tado* ado = getAdo();
    return ado ? ado->PrimaryKey() : std::string();
}
