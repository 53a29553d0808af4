// The keyword tables of the style model: one row per code, a second row where a code has a
// second keyword for reading (the first row of a code is the one written).
#include <array>
#include <span>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_style_keywords.h"
#include "vector/i_criteria_codes.h"

namespace {

// The name points at a string literal, so a row owns nothing and copies cheaply. It must not be
// null, since one lookup builds a string from it and the other compares a string with it.
struct Tkeyword {
    int code;
    const char* name;
};

// Joins an array of rows with the two answers for a miss. The span only views the array, so the
// array has to live as long as the table; both are constants at namespace scope here. The two
// answers are set separately, and nothing checks that the fallback keyword reads back as the
// default code.
struct TkeywordTable {
    std::span<const Tkeyword> rows;
    const char* fallback;  // the keyword of an unlisted code
    int Default;           // the code of an unlisted keyword
    bool anyCase = false;  // keywords are lower case and read in any letter case
};

// Scans from the top and stops at the first row holding the code, so row order decides which of
// two keywords is written: 6 in objects gives "polygon", and the "fill" row below it is not
// reached. The result is a new string, independent of the table.
std::string nameOf(const TkeywordTable& table, int code) {
    for (const Tkeyword& row : table.rows)
        if (row.code == code) return row.name;
    return table.fallback;
}

// The reverse scan compares names, so a second row counts here: "fill" gives 6 as "polygon" does.
// A miss looks the same to the caller as a hit on the default code: in lines, "none" and the
// misspelt "soild" both give 19.
int codeOf(const TkeywordTable& table, const std::string& name) {
    // Only the incoming text is lowered, not the rows, so a capital letter in a row of an any-case
    // table would make that row impossible to match.
    const std::string text = table.anyCase ? lowerAscii(name) : name;
    for (const Tkeyword& row : table.rows)
        if (text == row.name) return row.code;
    return table.Default;
}

// The numbers are what the model holds and the words are what files hold, so neither may be
// changed for an existing row; a new choice needs a new code and a new word.
constexpr Tkeyword kArrows[] = {{0, "none"},        {1, "simple"}, {2, "bubble"}, {3, "arrow"},
                                {4, "sharp arrow"}, {5, "blob"},   {6, "ring"}};
// Both misses meet at the same choice: code 9 gives "none", and "none" reads as 0.
constexpr TkeywordTable arrows{kArrows, "none", 0};

constexpr Tkeyword kArrowPaths[] = {{0, "straight line"},
                                    {1, "orthogonal line with horizontal arrow"},
                                    {2, "orthogonal line with vertical arrow"},
                                    {3, "curved line with horizontal arrow"},
                                    {4, "curved line with vertical arrow"},
                                    {5, "curved line"},
                                    {6, "orthogonal line"}};
// An unlisted text reads as 5, the curved line, and not as the first row; a straight line has to
// be spelled out in full to be read as 0.
constexpr TkeywordTable arrowPaths{kArrowPaths, "", 5};

constexpr Tkeyword kPanels[] = {{0, "none"}, {1, "rectangular panel"}, {2, "round cornered panel"}};
constexpr TkeywordTable panels{kPanels, "", 0};

// The codes have gaps at 7, 8, 15, 17 and 18, so they can't serve as array positions. Letter case
// differs between rows and counts when reading: "numeric ID" is 2 but "numeric id + area" is 6,
// and "numeric id" alone matches neither row.
constexpr Tkeyword kCaptionChoices[] = {{0, "none"},
                                        {1, "default caption"},
                                        {2, "numeric ID"},
                                        {3, "area"},
                                        {4, "line length"},
                                        {5, "default caption + area"},
                                        {6, "numeric id + area"},
                                        {9, "style name"},
                                        {10, "coordinate"},
                                        {11, "Ordnance Survey grid ref (10-figure)"},
                                        {12, "Ordnance Survey grid ref (8-figure)"},
                                        {13, "Ordnance Survey grid ref (6-figure)"},
                                        {14, "Ordnance Survey field number"},
                                        {16, "object type"},
                                        {19, "z"},
                                        {20, "Quorvale 3 object ID"},
                                        {21, "data"},
                                        {22, "external data"},
                                        {23, "multiple"}};
// A code in a gap turns into the default caption after a write and a read: 7 gives "default
// caption", which reads as 1.
constexpr TkeywordTable captionChoices{kCaptionChoices, "default caption", 1};

// Numbering starts at 19, which stands for no line, and skips 28 and 31. A zeroed code is
// therefore unlisted: 0 gives "none", which reads back as 19 and not as 0.
constexpr Tkeyword kLines[] = {{19, "none"},         {20, "solid"},  {21, "dashed"},      {22, "dots"},
                               {23, "dot dash"},     {24, "dot dot dash"}, {25, "symbol"}, {26, "zig-zag"},
                               {27, "wavy"},         {29, "random wavy"},  {30, "custom"}, {32, "arrow"},
                               {33, "perpendicular arrow"}, {34, "ladder"}};
// The default must stay equal to the code of the "none" row, or an unknown keyword would start to
// draw a line of some other type.
constexpr TkeywordTable lines{kLines, "none", 19};

constexpr Tkeyword kAlignments[] = {{0, "upright"},
                                    {1, "vertical axis follows line"},
                                    {2, "horizontal axis follows line"},
                                    {3, "symbols at vertices only"}};
constexpr TkeywordTable alignments{kAlignments, "", 0};

// Codes 2 to 8 are the hatches and have to stay one unbroken run, because isHatchFill tests the
// range and not the rows. A hatch added at a free code such as 12 would need that test widened
// with it.
constexpr Tkeyword kFills[] = {{0, "empty"},          {1, "solid"},          {2, "left hatch"},
                               {3, "right hatch"},    {4, "diamond hatch"},  {5, "vertical hatch"},
                               {6, "horizontal hatch"}, {7, "cross hatch"},  {8, "offset horizontal hatch"},
                               {9, "symbols"},        {10, "dots"},          {11, "bitmap"},
                               {20, "deciduous"},     {21, "conifer"},       {22, "orchard"},
                               {23, "mixed woodland"}, {24, "pasture"},      {25, "rocks"},
                               {26, "marsh"},         {27, "sand"}};
// An unknown keyword reads as 0, "empty", so a misspelt "solid" loses its fill instead of gaining
// another one.
constexpr TkeywordTable fills{kFills, "", 0};

// Codes are sparse and carry no order. The keyword "default" is an ordinary row with code 9999; it
// is not the table's own default, which is 1.
constexpr Tkeyword kJustifications[] = {{0, "centre"},  {1, "left"},        {2, "right"},      {100, "bottom"},
                                        {500, "top"},   {1000, "stretched"}, {9999, "default"}};
// An unlisted text reads as 1, "left", while 0 is "centre". The American spelling "center" has no
// row, so it also reads as left.
constexpr TkeywordTable justifications{kJustifications, "", 1};

constexpr Tkeyword kLabelLocations[] = {{0, "no label"},      {1, "horizontal label"}, {2, "label centred on line"},
                                        {3, "label above"},   {4, "label below"},      {5, "label to the left"},
                                        {6, "label to the right"}};
// An unlisted text gives 1, a horizontal label, so a label is switched off only by the exact
// keyword "no label".
constexpr TkeywordTable labelLocations{kLabelLocations, "", 1};

// The codes run from 0 to 11 without a gap. "arrow" is 3 here but 9 in symbols, so a code must go
// back through the table it came from.
constexpr Tkeyword kLineEnds[] = {{0, "none"},         {1, "blob"},         {2, "ring"},          {3, "arrow"},
                                  {4, "squat arrow"},  {5, "medium arrow"}, {6, "fine arrow"},    {7, "junction"},
                                  {8, "road junction"}, {9, "roundabout"},  {10, "hammerhead"},   {11, "tail"}};
constexpr TkeywordTable lineEnds{kLineEnds, "none", 0};

// No symbol is 1000 here, not 0 as in many of the other tables, and 0 has no row. All names are in
// lower case, as an any-case table requires; a new row has to follow that.
constexpr Tkeyword kSymbols[] = {{1, "solid circle"},
                                 {2, "empty circle"},
                                 {3, "solid square"},
                                 {4, "empty square"},
                                 {5, "solid triangle"},
                                 {6, "empty triangle"},
                                 {7, "solid star"},
                                 {8, "empty star"},
                                 {9, "arrow"},
                                 {10, "narrow arrow 75%"},
                                 {11, "narrow arrow 50%"},
                                 {12, "narrow arrow 25%"},
                                 {13, "arrow head"},
                                 {14, "question mark"},
                                 {15, "font"},
                                 {16, "target"},
                                 {17, "diagonal cross"},
                                 {18, "bitmap"},
                                 {20, "split circle"},
                                 {100, "deciduous tree"},
                                 {101, "deciduous tree group"},
                                 {102, "coniferous tree"},
                                 {103, "coniferous tree group"},
                                 {104, "pasture"},
                                 {105, "pasture group"},
                                 {106, "rock"},
                                 {107, "rock group"},
                                 {108, "marsh"},
                                 {109, "marsh group"},
                                 {110, "radio tower"},
                                 {111, "lighthouse"},
                                 {112, "wind generator"},
                                 {113, "mound"},
                                 {114, "airstrip"},
                                 {115, "airport"},
                                 {116, "heliport"},
                                 {117, "lightship"},
                                 {118, "windmill"},
                                 {119, "battle"},
                                 {120, "benchmark"},
                                 {121, "flow arrow"},
                                 {122, "cross"},
                                 {123, "boundary post"},
                                 {124, "pylon"},
                                 {125, "flow direction"},
                                 {1000, "none"}};
// The last value turns on any-case reading: "Solid Star" is lowered to "solid star" and gives 7. A
// text without a row gives 3, "solid square", so a misspelt "none" shows a symbol instead of
// hiding it.
constexpr TkeywordTable symbols{kSymbols, "", 3, true};

// Codes 9 to 19 are free, between the group that ends with "arrow head" and the one that starts
// with "band". Code 0 is the value the line drawing tests to skip an effect altogether.
constexpr Tkeyword kLineEffects[] = {{0, "none"},         {1, "zigzag"},       {2, "diamonds"},
                                     {3, "zipper"},       {4, "beads"},        {5, "crosses"},
                                     {6, "diagonal crosses"}, {7, "hedge"},    {8, "arrow head"},
                                     {20, "band"},        {21, "variable band"}, {22, "embankment"},
                                     {23, "variable embankment"}, {24, "lines"}, {25, "random lines"},
                                     {26, "sloped lines"}, {27, "dots"},       {28, "footsteps"}};
constexpr TkeywordTable lineEffects{kLineEffects, "", 0};

constexpr Tkeyword kTextEffects[] = {{0, "none"},      {1, "halo"},           {2, "gray halo"},     {3, "black halo"},
                                     {4, "hard halo"}, {5, "gray hard halo"}, {6, "black hard halo"}};
constexpr TkeywordTable textEffects{kTextEffects, "none", 0};

// Code 6 has two rows, and "polygon" must stay above "fill": swapping them would change the word
// written for every polygon, though both words would still read as 6.
constexpr Tkeyword kObjects[] = {{0, "empty"},    {1, "point"},   {2, "line"},       {6, "polygon"},
                                 {6, "fill"},     {14, "range"},  {15, "chart"},     {16, "legend"},
                                 {17, "symbol"},  {18, "atlas"},  {19, "division"},  {20, "text"},
                                 {53, "compound style"}, {54, "attribute"}, {101, "header"}};
// The default is 6 and not 0, so "empty" is read as 0 only through its own row; removing that row
// would turn it into a polygon.
constexpr TkeywordTable objects{kObjects, "", 6};

// Covers four of the object types. Another listed type, such as 14 for a range, has no plural and
// gets the fallback.
constexpr Tkeyword kObjectPlurals[] = {{1, "points"}, {2, "lines"}, {6, "polygons"}, {20, "text"}};
constexpr TkeywordTable objectPlurals{kObjectPlurals, "", 0};

// Code 4 ("=") has no row: it is the fallback and the default.
constexpr Tkeyword kOperators[] = {{criterionOp::none, "none"},
                                   {criterionOp::contains, "contains"},
                                   {criterionOp::notEqual, "<>"},
                                   {criterionOp::greater, ">"},
                                   {criterionOp::greaterOrEqual, ">="},
                                   {criterionOp::less, "<"},
                                   {criterionOp::lessOrEqual, "<="},
                                   {criterionOp::notNone, "not none"},
                                   {criterionOp::inside, "inside"},
                                   {criterionOp::allInside, "all inside"},
                                   {criterionOp::closerThan, "closer than"},
                                   {criterionOp::notCloserThan, "not closer than"},
                                   {criterionOp::intersects, "intersects"}};
// Equality works through the two misses: opStr finds no row for the equal code and returns "=",
// and OpCode finds no row for "=" and returns the equal code. The cost is that a misspelt operator
// also reads as equality, and that both values here must change together.
constexpr TkeywordTable operators{kOperators, "=", criterionOp::equal};

constexpr Tkeyword kCaptionFills[] = {
    {0, "none"}, {1, "solid"}, {2, "transparent"}, {3, "with shadow"}, {4, "translucent"}};
constexpr TkeywordTable captionFills{kCaptionFills, "", 0};

// Codes 4 to 9 are free. "caption" is 11 here, 1 in labels and 2 in criteria, so the same word
// means a different number in each.
constexpr Tkeyword kCaptionKinds[] = {{0, "none"}, {1, "normal"},  {2, "split circle"}, {3, "road name"},
                                      {10, "id"},  {11, "caption"}, {12, "data"}};
constexpr TkeywordTable captionKinds{kCaptionKinds, "none", 0};

constexpr Tkeyword kTextOutlines[] = {{0, "solid"}, {1, "outline"}, {2, "outline with fill"}};
// Code 0 is "solid", a real way to draw and not an absence, so an unknown keyword still gives
// solid text.
constexpr TkeywordTable textOutlines{kTextOutlines, "", 0};

constexpr Tkeyword kAnchors[] = {
    {0, "none"}, {1, "top left"}, {2, "top right"}, {3, "bottom left"}, {4, "bottom right"}};
// The default is "top left", so dropping an anchor takes the exact word "none"; "None" with a
// capital has no row and reads as 1.
constexpr TkeywordTable anchors{kAnchors, "none", 1};

// The keyword of code 3 is matched letter for letter as it is spelled here. A text with any other
// spelling has no row and reads as 1, a single line.
constexpr Tkeyword kBorders[] = {
    {0, "none"}, {1, "single line"}, {2, "double line"}, {3, "asymetric double line"}};
constexpr TkeywordTable borders{kBorders, "", 1};

constexpr Tkeyword kFurniture[] = {
    {0, "none"}, {1, "simple text"}, {2, "enhanced metafile"}, {3, "bitmap file"}, {4, "main map"}};
constexpr TkeywordTable furniture{kFurniture, "", 0};

// From A4 up to A0 the odd code is landscape and the next even one portrait. For size An that
// makes landscape 9 - 2n: A4 gives 1, A3 gives 3 and A0 gives 9.
constexpr Tkeyword kPapers[] = {{0, "custom"},       {1, "A4 landscape"}, {2, "A4 portrait"},  {3, "A3 landscape"},
                                {4, "A3 portrait"},  {5, "A2 landscape"}, {6, "A2 portrait"},  {7, "A1 landscape"},
                                {8, "A1 portrait"},  {9, "A0 landscape"}, {10, "A0 portrait"}};
// Reading is exact, so "a4 portrait" with a small letter is not 2 but 0, "custom".
constexpr TkeywordTable papers{kPapers, "", 0};

constexpr Tkeyword kTrees[] = {{0, "conic"}, {1, "globe"}, {2, "bell"}, {3, "spreading"}};
// Any-case reading is on, so "Globe" gives 1. An unknown shape reads as 0, which is the conic tree
// and not an absence of one.
constexpr TkeywordTable trees{kTrees, "", 0, true};

// Colours take codes 1 to 6 and measures 51 to 56. There is no row for 0 or 3, and no "none": each
// row names something that can be modified.
constexpr Tkeyword kModifiers[] = {{1, "fill colour"},     {2, "hatch colour"},  {4, "line colour"},
                                   {5, "symbol colour"},   {6, "text colour"},   {51, "hatch spacing"},
                                   {52, "hatch width"},    {53, "line width"},   {54, "symbol size"},
                                   {55, "symbol spacing"}, {56, "text height"}};
// Since a miss needs some modifier, it is the fill colour: code 3 gives "fill colour", which reads
// back as 1.
constexpr TkeywordTable modifiers{kModifiers, "fill colour", 1};

// These resemble the caption choices but are numbered apart: "data" is 5 here and 21 there,
// "external data" 6 and 22. Only some codes agree, such as 3 for "area", so one table can't stand
// in for the other.
constexpr Tkeyword kLabels[] = {{0, "none"},   {1, "caption"},          {2, "uid"},          {3, "area"},
                                {4, "length"}, {5, "data"},             {6, "external data"}, {7, "chart"},
                                {8, "style"},  {9, "os field number"},  {10, "os grid ref"}, {11, "os grid ref 10m"},
                                {12, "os grid ref 100m"}};
constexpr TkeywordTable labels{kLabels, "caption", 1};

constexpr Tkeyword kSizeUnits[] = {{0, "metres"}, {1, "feet"}, {2, "mm"}, {3, "inch"}, {4, "point"}};
constexpr TkeywordTable sizeUnits{kSizeUnits, "metres", 0};

// The row for -1 gives the same result as the two misses would, but shows that "invalid" is a
// value of its own.
constexpr Tkeyword kCriteria[] = {{-1, "invalid"}, {0, "all"},        {1, "id"},     {2, "caption"},
                                  {3, "style name"}, {4, "area"},     {5, "length"}, {6, "shape"},
                                  {7, "object type"}, {8, "name"},    {9, "distance"}};
// The default is -1 because 0 is taken by "all": with 0, an unreadable criterion would pass for
// one that was really chosen.
constexpr TkeywordTable criteria{kCriteria, "invalid", -1};

// Codes 8 and 9 have a long and a short keyword. The long one comes first and is written: 8 gives
// "entirely or partially inside", while "inside" is only read. Putting the short row first would
// change what is written.
constexpr Tkeyword kRelations[] = {{-1, "invalid"},
                                   {0, "equal"},
                                   {1, "less than"},
                                   {2, "more than"},
                                   {3, "less than or equal"},
                                   {4, "more than or equal"},
                                   {5, "not equal"},
                                   {6, "starts with"},
                                   {7, "contains"},
                                   {8, "entirely or partially inside"},
                                   {8, "inside"},
                                   {9, "entirely inside"},
                                   {9, "all inside"}};
constexpr TkeywordTable relations{kRelations, "invalid", -1};

// The capitals are part of the keywords and reading is exact: "AND" gives 2, but "and" has no row
// and gives 0, "criteria".
constexpr Tkeyword kSearchKinds[] = {{0, "criteria"}, {1, "NOT"}, {2, "AND"}, {3, "OR"}, {4, "SQL query"}};
constexpr TkeywordTable searchKinds{kSearchKinds, "criteria", 0};

constexpr Tkeyword kCollars[] = {{0, "none"}, {1, "simple"}, {2, "broad"}};
constexpr TkeywordTable collars{kCollars, "none", 0};

constexpr Tkeyword kGrids[] = {{0, "none"}, {1, "simple grid"}, {2, "major and minor grid"}};
constexpr TkeywordTable grids{kGrids, "none", 0};

// Codes 8 and 9 are free, and "never" is 7, an ordinary row.
constexpr Tkeyword kValidities[] = {{0, "permanent"},    {1, "valid from"}, {2, "valid until"}, {3, "valid between"},
                                    {4, "annual"},       {5, "weekly"},     {6, "daily"},       {7, "never"},
                                    {10, "now"},         {11, "fixed"}};
// A miss reads as 0, "permanent", so a misspelt "never" comes out as its opposite.
constexpr TkeywordTable validities{kValidities, "", 0};

constexpr Tkeyword kDataRules[] = {{0, "none"},   {1, "add"},  {2, "average"}, {3, "highest"},
                                   {4, "lowest"}, {5, "area"}, {6, "length"}};
// A miss reads as no rule; "maximum", for example, gives 0, since the keyword for code 3 is
// "highest".
constexpr TkeywordTable dataRules{kDataRules, "none", 0};

// Code 0 is no token: the empty text.
constexpr Tkeyword kTokens[] = {{1, "latlong"},
                                {2, "projection"},
                                {3, "scale"},
                                {4, "author"},
                                {5, "project copyright"},
                                {6, "project description"},
                                {7, "project name"},
                                {8, "map copyright"},
                                {9, "map description"},
                                {10, "map name"},
                                {11, "today"},
                                {12, "root"},
                                {13, "centre"},
                                {14, "grid ref"},
                                {15, "company"}};
// A text that is not a listed token gives 0, which no row uses, so here the caller can tell a miss
// from a hit. Case counts: "today" gives 11, "Today" gives 0.
constexpr TkeywordTable tokens{kTokens, "", 0};

// The caption choices stored with a field name behind them, tested in this order, a later
// match winning.
constexpr Tkeyword kCaptionChoicePrefixes[] = {{21, "data"}, {22, "external data"}, {23, "multiple"}};

}  // namespace

namespace styleKeywords {

// The two functions of a pair have to name the same table, or a stored value would come back as
// something else: 3 gives "arrow", and "arrow" gives 3 again.
std::string arrowName(int code) { return nameOf(arrows, code); }
int arrowCode(const std::string& name) { return codeOf(arrows, name); }
std::string arrowPathName(int code) { return nameOf(arrowPaths, code); }
int arrowPathCode(const std::string& name) { return codeOf(arrowPaths, name); }
// Four caption functions use four tables, so their codes don't mix. Code 2 is "round cornered
// panel" here, "numeric ID" in captionChoiceName, "transparent" in captionfillName and "split
// circle" in captionName.
std::string captionbackName(int code) { return nameOf(panels, code); }
int captionbackCode(const std::string& name) { return codeOf(panels, name); }
std::string captionChoiceName(int code) { return nameOf(captionChoices, code); }

// A field name after the keyword makes the exact lookup miss, and the prefix test then corrects
// the result: "data height" first gives 1 and then 21. The test doesn't ask for a separator, so
// "database" is 21 too. The field name itself is not returned; the caller has to cut it out of the
// text.
int captionChoiceCode(const std::string& name) {
    int code = codeOf(captionChoices, name);
    // The three prefixes start with different letters, so at most one can match now. A new prefix
    // that extends another must stand after it, because the later match overwrites the earlier.
    for (const Tkeyword& prefix : kCaptionChoicePrefixes)
        if (name.starts_with(prefix.name)) code = prefix.code;
    return code;
}

std::string lineName(int code) { return nameOf(lines, code); }
int lineCode(const std::string& name) { return codeOf(lines, name); }
std::string alignmentName(int code) { return nameOf(alignments, code); }
int alignmentCode(const std::string& name) { return codeOf(alignments, name); }
std::string FillName(int code) { return nameOf(fills, code); }
int FillCode(const std::string& name) { return codeOf(fills, name); }
// Both bounds belong to the range: 2 is "left hatch" and 8 "offset horizontal hatch", while 1,
// "solid", and 9, "symbols", fall outside.
bool isHatchFill(int code) { return code >= 2 && code <= 8; }
std::string JustifyName(int code) { return nameOf(justifications, code); }
int JustifyCode(const std::string& name) { return codeOf(justifications, name); }
// Uses the label positions and not the table of JustifyName: code 1 is "horizontal label" here and
// "left" there.
std::string lineJustifyName(int code) { return nameOf(labelLocations, code); }
int lineJustifyCode(const std::string& name) { return codeOf(labelLocations, name); }
std::string endtypeName(int code) { return nameOf(lineEnds, code); }
int endtypeCode(const std::string& name) { return codeOf(lineEnds, name); }
std::string SymbolName(int code) { return nameOf(symbols, code); }
int SymbolCode(const std::string& name) { return codeOf(symbols, name); }
std::string EffectFromCode(int code) { return nameOf(lineEffects, code); }
int EffectFromName(const std::string& name) { return codeOf(lineEffects, name); }
std::string TextEffectFromCode(int code) { return nameOf(textEffects, code); }
int TextEffectFromName(const std::string& name) { return codeOf(textEffects, name); }
std::string ObjectName(int code) { return nameOf(objects, code); }
// Reading is exact, so "Point" with a capital misses the row for 1 and comes back as 6.
int ObjectCode(const std::string& name) { return codeOf(objects, name); }
// For display only, with no function to read it back. A plural passed to ObjectCode would go
// wrong: "points" has no row there and gives 6 instead of 1.
std::string ObjectNames(int code) { return nameOf(objectPlurals, code); }
std::string opStr(int code) { return nameOf(operators, code); }
int OpCode(const std::string& name) { return codeOf(operators, name); }
// The tool names come from Tos and not from a table here, so the answers for an unlisted code or
// name are decided there.
std::string toolname(int code) { return Tos::toolname(code); }
int ToolCode(const std::string& name) { return Tos::toolcode(name); }
std::string captionfillName(int code) { return nameOf(captionFills, code); }
int captionfillCode(const std::string& name) { return codeOf(captionFills, name); }
std::string captionName(int code) { return nameOf(captionKinds, code); }
int captionCode(const std::string& name) { return codeOf(captionKinds, name); }
std::string textName(int code) { return nameOf(textOutlines, code); }
int textCode(const std::string& name) { return codeOf(textOutlines, name); }
std::string anchorName(int code) { return nameOf(anchors, code); }
int anchorCode(const std::string& name) { return codeOf(anchors, name); }
std::string borderName(int code) { return nameOf(borders, code); }
int borderCode(const std::string& name) { return codeOf(borders, name); }
std::string furnitureName(int code) { return nameOf(furniture, code); }
int furnitureCode(const std::string& name) { return codeOf(furniture, name); }
std::string paperName(int code) { return nameOf(papers, code); }
int paperCode(const std::string& name) { return codeOf(papers, name); }
std::string TreeFromCode(int code) { return nameOf(trees, code); }
int TreeFromName(const std::string& name) { return codeOf(trees, name); }
std::string ModName(int code) { return nameOf(modifiers, code); }
int ModCode(const std::string& name) { return codeOf(modifiers, name); }
std::string labelName(int code) { return nameOf(labels, code); }
int labelCode(const std::string& name) { return codeOf(labels, name); }
std::string sizeFromCode(int code) { return nameOf(sizeUnits, code); }
int sizeFromName(const std::string& name) { return codeOf(sizeUnits, name); }
// Code -1 is valid input and gives "invalid", the same word as an unlisted code such as 42.
std::string criteriaFromCode(int code) { return nameOf(criteria, code); }
int criteriaFromName(const std::string& name) { return codeOf(criteria, name); }
std::string RelationFromCode(int code) { return nameOf(relations, code); }
int RelationFromName(const std::string& name) { return codeOf(relations, name); }
std::string FindFromCode(int code) { return nameOf(searchKinds, code); }
int FindFromName(const std::string& name) { return codeOf(searchKinds, name); }
std::string NameFromCollar(int code) { return nameOf(collars, code); }
int CollarFromName(const std::string& name) { return codeOf(collars, name); }
std::string NameFromGrid(int code) { return nameOf(grids, code); }
int gridFromName(const std::string& name) { return codeOf(grids, name); }
std::string NameFromTime(int code) { return nameOf(validities, code); }
int TimeFromName(const std::string& name) { return codeOf(validities, name); }
std::string DataRuleName(int code) { return nameOf(dataRules, code); }
int DataRuleCode(const std::string& name) { return codeOf(dataRules, name); }
std::string TokenName(int code) { return nameOf(tokens, code); }
int TokenCode(const std::string& name) { return codeOf(tokens, name); }

}  // namespace styleKeywords
