#pragma once
// Selection criteria: one criterion (Tcriterion) with its text form, and a list of them
// (Tcriteria) with the wanted style names and the spatial tests against a query drawing.
// The users compare attribute, area, length, caption, type, style and time values
// themselves; this unit owns the text form, the list and the spatial and seed tests.
//
// Text forms: "`field` operator 'value'", the value running to the last quote (quotes
// within it are kept; the written form is unchanged); "styles:`field` operator 'value'"
// (kind 17); "internal sql=..." (12) and "external sql=..." (13); and the bare spatial form
// "operator 'drawing.dra'", followed for "closer than" and "not closer than" by the distance
// with 6 decimals (kind 2). An operator the style keywords do not know reads as "=" (4).
// Reading a text keeps the kind unless the text or its field name sets one. A criterion
// with no field or no operator writes the empty text.
//
// Kinds (dataType): 0 layer column, 1 external column, 2 spatial test, 3 area, 4 length,
// 5 time validity, 6 style number, 7 caption, 8 object type, 9 seed test, 12 internal SQL,
// 13 external SQL, 16 comment, 17 style criterion, 18 style name, 99 placeholder.
//
// A criterion owns the query drawing it read from queryFile. A spatial or seed criterion
// without a query drawing is met by every object. The spatial tests ask only the objects of
// the grid cells that the tested box meets (each cell a view of the drawing's objects).
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "vector/i_Dra_predicates.h"

class TgobArray;
class Tgob;
class TqueryGrid;

class Tcriterion : public TqvObject {
public:
    Tcriterion();
    ~Tcriterion() override;

    TgobArray* g() const { return fg.get(); }
    // The query drawing's polygons and lines by grid cell, made on first use: the layers
    // that hold every object whose box meets the box given (none: the box misses them all).
    std::vector<TgobArray*> cellsMeeting(double minx, double miny, double maxx, double maxy) const;
    const std::string& queryFile() const { return fname; }
    // Drops the drawing; a name that is not empty is read into a new drawing of its own.
    void setQueryFile(const std::string& name);
    std::string getdef() const;
    void setdef(const std::string& text);

    double v = 0;
    std::string field;
    std::string value;
    int opcode = -1;
    int dataType = 0;

private:
    // Collects the text from its first character, the field already set for the bare form.
    void parse(const std::string& text, std::string& buffer, std::size_t& valueEnd);

    std::unique_ptr<TgobArray> fg;
    std::string fname;
    mutable std::unique_ptr<TqueryGrid> grid;
};

class Tcriteria : public TObject {
public:
    Tcriteria();
    ~Tcriteria() override;

    Tcriterion& add();
    void clear();
    void Delete(int index);
    Tcriterion& getitem(int index) const { return *a[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(a.size()); }

    // Lines "criteria N=" and the text form, N from 1; nothing for an empty list.
    void savetoList(TStringList& list) const;
    // Each line named "criteria...": the value "clear" empties what was read before it, any
    // other value adds a criterion of that text form.
    void loadFromList(const TStringList* list);
    void loadFromIni(const std::string& group, const TQVini& ini);
    bool isFiltered() const { return count() > 0 || Styleswanted.count() > 0; }

    bool MeetsCoordCriteria(const Tcriterion& c, const Tgob& gob);
    bool MeetsSeedCriteria(const Tcriterion& c, Tgob& gob);
    // Every spatial criterion with a query drawing met by the geometry, in list order.
    bool MeetsSpatialCriteria(int obtype, TpolyXyView xy, double minx, double miny, double maxx,
                              double maxy);

    TStringList Styleswanted;

private:
    bool spatialTest(const Tcriterion& c, int obtype, TpolyXyView xy, double minx, double miny,
                     double maxx, double maxy);

    TgobHit hitman;
    std::vector<std::unique_ptr<Tcriterion>> a;
};
