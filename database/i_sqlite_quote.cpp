// Values and names in SQL text.
#include "database/i_sqlite_base.h"
#include "foundation/i_base_text.h"

std::string TsqlBase::q(const std::string& s) { return "'" + k(s) + "'"; }

std::string TsqlBase::k(const std::string& s) { return replaceAll(s, "'", "''"); }

std::string TsqlBase::dequote(const std::string& s) { return replaceAll(s, "''", "'"); }

std::string TsqlBase::quoteName(const std::string& name) { return "`" + replaceAll(name, "`", "``") + "`"; }

std::string TsqlBase::quoteLiteralName(const std::string& name) { return isQualified(name) ? name : q(name); }

bool TsqlBase::isQualified(const std::string& name) { return name.find(".'") != std::string::npos; }
