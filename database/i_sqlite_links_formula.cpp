// Formulas of calculated columns: splitting a formula into items and checking its column
// references against a table (validFormula), then resolving the references of each row and
// handing the items to the bracket evaluator (Formula).
//
// A reference is a column name, or names joined by "." to follow links: each name but the
// last must be a linked column, the next one a column of the table it links to. Names in
// backticks may hold any character; a point inside backticks does not split a reference.
#include <map>
#include <utility>
#include <vector>

#include "database/i_formula_bracket.h"
#include "database/i_sqlite_links.h"
#include "database/i_sqlite_library.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"

namespace {

const std::string kLink = "LINK:";
const char* const kFunctions[] = {"sin",  "cos",    "tan",   "arcsin", "arccos", "log", "exp",
                                  "sqr",  "sqrt",   "serial", "upper", "lower",  "sub"};

bool isFunction(const std::string& name) {
    for (const char* function : kFunctions)
        if (name == function) return true;
    return false;
}

// One column read while following a reference: the column of a table, in the row whose
// key column holds the value found one step before (key empty: the row of the formula).
struct Tstep {
    std::string table;
    std::string column;
    std::string key;
};
using Tpath = std::vector<Tstep>;

std::string withoutBackticks(const std::string& part) {
    const std::string name = Tos::Trim(part);
    return name.size() >= 2 && name.front() == '`' && name.back() == '`' ? name.substr(1, name.size() - 2) : name;
}

// The names of a reference, split at points outside backticks.
std::vector<std::string> referenceNames(const std::string& reference) {
    std::vector<std::string> names(1);
    bool inName = false;
    for (const char c : reference) {
        if (c == '`') inName = !inName;
        if (c == '.' && !inName) names.emplace_back();
        else names.back() += c;
    }
    for (std::string& name : names) name = withoutBackticks(name);
    return names;
}

// The columns a reference reads from the table on; false when a name is no column of its
// table or a name followed by another is no linked column.
bool referencePath(TliteLinks& links, const std::string& table, const std::string& reference, Tpath& path) {
    path.clear();
    TliteDB* db = links.db();
    if (!db) return false;
    std::string current = table;
    std::string key;
    const std::vector<std::string> names = referenceNames(reference);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || !db->columnExists(current, names[i])) return false;
        path.push_back({current, names[i], key});
        if (i + 1 == names.size()) break;
        std::string linktable;
        if (!links.IsLinked(current, names[i], linktable, key)) return false;
        current = linktable;
    }
    return true;
}

// Cuts a formula into items, checking each reference as it is ended.
class Tsplitter {
public:
    // Items go into the manager's list of items, the paths of the references into paths in
    // their order.
    Tsplitter(TliteLinks& links, const std::string& table, std::vector<Tpath>& paths)
        : links_(links), table_(table), items_(links.items), paths_(paths) {}

    bool split(const std::string& expression) {
        bool inText = false;
        bool inName = false;
        char previous = '\0';  // the last character outside texts and names that is no blank
        for (std::size_t i = 0; i < expression.size() && valid_; ++i) {
            const char c = expression[i];
            if (inText || inName) {
                token_ += c;
                if (inText && c == '"') {
                    inText = false;
                    endToken(c);
                } else if (inName && c == '`') {
                    inName = false;
                }
                previous = c;
                continue;
            }
            const char next = i + 1 < expression.size() ? expression[i + 1] : '\0';
            switch (c) {
                case '"': inText = true; token_ += c; break;
                case '`': inName = true; token_ += c; break;
                case '(': case ')': case '*': case '+': case '-': case '/':
                    if (c == ')' && previous == '(') valid_ = false;
                    else if (!endToken(c)) items_.add(std::string(1, c));
                    break;
                case '<':
                case '>':
                case '=':
                    endToken(c);
                    links_.isBoolean = true;
                    if ((c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=')) {
                        items_.add(std::string{c, next});
                        ++i;
                    } else {
                        items_.add(std::string(1, c));
                    }
                    break;
                default: token_ += c;
            }
            if (c != ' ') previous = c;
        }
        endToken('\0');
        if (inText || inName || items_.count() % 2 == 0 || tooDeep()) valid_ = false;
        return valid_;
    }

private:
    // Ends the current token; true when the ending character "(" became part of a function call.
    bool endToken(char ender) {
        std::string token = Tos::Trim(token_);
        token_.clear();
        if (!valid_ || token.empty()) return false;
        if (token[0] == '"' || os->IsNumeric(token)) {
            items_.add(token);
            return false;
        }
        const std::string lower = lowerAscii(token);
        if (ender == '(' && isFunction(lower)) {
            items_.add(lower + "(");
            return true;
        }
        if (!items_.empty() && items_[items_.count() - 1] == "sub(" && !takeSubArguments(token)) return false;
        Tpath path;
        if (referencePath(links_, table_, token, path)) {
            items_.add(kLink + token);
            paths_.push_back(std::move(path));
        } else {
            valid_ = false;
        }
        return false;
    }

    // Moves ",start,length" from the end of the token into the item "sub(".
    bool takeSubArguments(std::string& token) {
        const std::size_t last = token.rfind(',');
        const std::size_t cut = last == std::string::npos || last == 0 ? std::string::npos : token.rfind(',', last - 1);
        if (cut == std::string::npos) {
            valid_ = false;
            return false;
        }
        items_.set(items_.count() - 1, "sub" + token.substr(cut) + "(");
        token = Tos::Trim(token.substr(0, cut));
        return true;
    }

    // Brackets nest deeper than the evaluator takes.
    bool tooDeep() const {
        int depth = 0;
        for (int i = 0; i < items_.count(); ++i) {
            if (items_[i].find('(') != std::string::npos && items_[i][0] != '"' && !items_[i].starts_with(kLink)) {
                if (++depth > Tbracket::maxDepth) return true;
            } else if (items_[i] == ")") {
                --depth;
            }
        }
        return false;
    }

    TliteLinks& links_;
    const std::string& table_;
    TStringList& items_;
    std::vector<Tpath>& paths_;
    std::string token_;
    bool valid_ = true;
};

// Splits the formula into the manager's items and the paths of its references; false for a
// formula that is empty or not valid.
bool splitFormula(TliteLinks& links, const std::string& table, const std::string& expression, std::vector<Tpath>& paths) {
    links.isMaths = false;
    links.isBoolean = false;
    links.items.clear();
    paths.clear();
    return !expression.empty() && Tsplitter(links, table, paths).split(expression);
}

// The values of columns by row, each statement prepared once and run again for each row.
class TcolumnReader {
public:
    using Tstatements = std::vector<sqlite3_stmt*>;

    explicit TcolumnReader(TliteDB& db) : db_(db) {}
    ~TcolumnReader() {
        for (auto& [sql, stmt] : statements_) db_.finish(stmt);
    }
    TcolumnReader(const TcolumnReader&) = delete;
    TcolumnReader& operator=(const TcolumnReader&) = delete;

    // The statements of a path's steps: the first selects by ROWID, each later one by the
    // value of the step before.
    Tstatements prepare(const Tpath& path) {
        Tstatements prepared;
        for (const Tstep& step : path) prepared.push_back(statement(step));
        return prepared;
    }

    // The value the steps reach from the row; false when a step finds no row.
    bool read(const Tstatements& steps, int rowid, std::string& value) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            sqlite3_stmt* stmt = steps[i];
            if (!stmt) return false;
            q->SQLite3_Reset(stmt);
            const int bound = i == 0 ? q->SQLite3_Bind_int(stmt, 1, rowid) : TliteDB::bindText(stmt, 1, value);
            if (bound != sqlite::ok || !db_.getnext(stmt)) return false;
            value = db_.getstr(stmt, 0);
        }
        if (q->Sqlite3_ColumnType(steps.back(), 0) == sqlite::floatValue) value = userNumber(value);
        return true;
    }

private:
    // A real as SQLite writes it (a point, no thousands) in the user's number format.
    static std::string userNumber(const std::string& text) {
        return os->UKformatDecimals ? text : replaceAll(text, ".", utf8OfChar(os->decimalseparator));
    }

    sqlite3_stmt* statement(const Tstep& step) {
        const std::string sql = "SELECT " + TsqlBase::quoteName(step.column) + " FROM " +
                                TsqlBase::quoteName(step.table) + " WHERE " +
                                (step.key.empty() ? std::string("ROWID") : TsqlBase::quoteName(step.key)) + " = ?";
        const auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        return statements_[sql] = db_.start(sql);
    }

    TliteDB& db_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// The items of a valid formula, with the paths of their references, evaluated row by row.
class Tevaluation {
public:
    // The paths are those of the reference items, in their order.
    Tevaluation(TliteLinks& links, const std::vector<Tpath>& paths) : items_(links.items) {
        if (links.db()) reader_ = std::make_unique<TcolumnReader>(*links.db());
        steps_.resize(static_cast<std::size_t>(items_.count()));
        auto path = paths.begin();
        for (int i = 0; i < items_.count(); ++i) {
            const std::string& item = items_[i];
            if (item.starts_with(kLink)) steps_[static_cast<std::size_t>(i)] = reader_->prepare(*path++);
            if (item[0] == '"' || item == "upper(" || item == "lower(" || (item.starts_with("sub") && item.ends_with("(")))
                textMode_ = true;
        }
    }

    std::string value(int rowid, bool& valid) {
        valid = false;
        bool textMode = textMode_;
        std::vector<std::string> operands(static_cast<std::size_t>(items_.count()));
        for (int i = 0; i < items_.count(); ++i) {
            if (!items_[i].starts_with(kLink)) continue;
            std::string& value = operands[static_cast<std::size_t>(i)];
            if (!reader_->read(steps_[static_cast<std::size_t>(i)], rowid, value)) return "";
            if (!os->IsNumeric(value)) textMode = true;
        }
        Tbracket bracket(textMode);
        for (int i = 0; i < items_.count() && bracket.valid; ++i) {
            const std::string& item = items_[i];
            if (item.starts_with(kLink)) bracket.add(operands[static_cast<std::size_t>(i)], true);
            else if (item[0] == '"') bracket.add(item.substr(1, item.size() - 2), true);
            else bracket.add(item);
        }
        const std::string result = textMode ? bracket.StrValue() : os->DoubleToString(bracket.value(), 6);
        valid = bracket.valid;
        return valid ? result : "";
    }

private:
    const TStringList& items_;
    std::vector<TcolumnReader::Tstatements> steps_;  // of each reference item
    std::unique_ptr<TcolumnReader> reader_;
    bool textMode_ = false;
};

}  // namespace

bool TliteLinks::validFormula(const std::string& tablename, const std::string& expression) {
    std::vector<Tpath> paths;
    return splitFormula(*this, tablename, expression, paths);
}

std::string TliteLinks::Formula(int rowid, const std::string& tablename, const std::string& expression, bool& valid) {
    valid = false;
    std::vector<Tpath> paths;
    if (!splitFormula(*this, tablename, expression, paths)) return "";
    return Tevaluation(*this, paths).value(rowid, valid);
}

std::string TliteLinks::Formula(int rowid, const std::string& tablename, const std::string& expression) {
    bool valid = false;
    return Formula(rowid, tablename, expression, valid);
}

bool TliteLinks::Formula(const TiList& rowid, const std::string& tablename, const std::string& expression,
                         TStringList& results) {
    std::vector<Tpath> paths;
    if (!splitFormula(*this, tablename, expression, paths)) return false;
    results.clear();
    results.reserve(static_cast<int>(rowid.size()));
    Tevaluation evaluation(*this, paths);
    for (const int id : rowid) {
        bool valid = false;
        const std::string value = evaluation.value(id, valid);
        Tos::addListID(&results, value, valid ? 1 : 0);
    }
    return true;
}
